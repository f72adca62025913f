// Text needs a running QGuiApplication.
#include <QGuiApplication>

#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kolvane::test::QtTestEnvironment<QGuiApplication>("chart_tests"));

}  // namespace
