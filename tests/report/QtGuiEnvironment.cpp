// The report's PDF is drawn with fonts, which need a QGuiApplication.
#include <QGuiApplication>

#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kolvane::test::QtTestEnvironment<QGuiApplication>("report_tests"));

}  // namespace
