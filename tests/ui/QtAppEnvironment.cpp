// Widgets need a running QApplication.
#include <QApplication>

#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kolvane::test::QtTestEnvironment<QApplication>("ui_tests"));

}  // namespace
