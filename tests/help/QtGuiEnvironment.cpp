// QtPdf reads documents inside a running QGuiApplication.
#include <QGuiApplication>

#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kolvane::test::QtTestEnvironment<QGuiApplication>("help_tests"));

}  // namespace
