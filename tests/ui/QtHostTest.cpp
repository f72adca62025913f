#include <gtest/gtest.h>

#include "ui/QtHost.h"

namespace kolvane::ui {
namespace {

TEST(QtFilter, PairsBecomeQtNameFilters) {
  EXPECT_EQ(ToQtFilter("项目文件(*.try)|*.try|所有文件|*.*").toStdString(),
            "项目文件(*.try) (*.try);;所有文件 (*.*)");
}

TEST(QtFilter, SeveralPatternsAreSeparatedByBlanks) {
  EXPECT_EQ(ToQtFilter("图形|*.bmp;*.png").toStdString(), "图形 (*.bmp *.png)");
}

TEST(QtFilter, ADescriptionWithoutPatternIsDropped) {
  EXPECT_EQ(ToQtFilter("项目|*.try|孤立").toStdString(), "项目 (*.try)");
}

}  // namespace
}  // namespace kolvane::ui
