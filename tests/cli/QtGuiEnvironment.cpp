// The load diagram the headless window paints draws text, which needs a QGuiApplication.
#include <QGuiApplication>

#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kolvane::test::QtTestEnvironment<QGuiApplication>("cli_tests"));

}  // namespace
