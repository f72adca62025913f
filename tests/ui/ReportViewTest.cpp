#include "tests/support/ReportPrinting.h"
#include "ui/Fonts.h"
#include "ui/ReportView.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace kolvane::ui {
namespace {

using report::kDefaultHalfPoints;
using report::Report;

class ReportViewTest : public ::testing::Test {
 protected:
  void SetUp() override { view.setFont(ReportFont()); }

  // The caret at a character of the document.
  QTextCursor At(int position) {
    QTextCursor cursor(view.document());
    cursor.setPosition(position);
    return cursor;
  }

  QTextEdit view;
};

const Report kStyled = {
    {"", 20, false},
    {"          筛板塔流体力学计算报告", 28, true},
    {},
    {"        气相密度            2.8500          kg/m3               "},
    {"标题", 22, true, false},  // a line of two formats
    {" 附注"},
};

TEST_F(ReportViewTest, ShownReportReadsBackUnchanged) {
  ShowReport(view, kStyled);
  EXPECT_EQ(DocumentReport(*view.document()), kStyled);
  EXPECT_EQ(view.textCursor().position(), 0);
  EXPECT_FALSE(view.textCursor().hasSelection());
  // Styled runs carry 宋体 at their size; the default lines follow the view's 14 pixels.
  const QTextCharFormat title =
      view.document()->findBlockByNumber(1).begin().fragment().charFormat();
  EXPECT_EQ(title.fontFamilies().toStringList().value(0), "宋体");
  EXPECT_EQ(title.fontPointSize(), 14.0);
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  const QTextCharFormat field =
      view.document()->findBlockByNumber(3).begin().fragment().charFormat();
  EXPECT_FALSE(field.hasProperty(QTextFormat::FontPointSize));
  EXPECT_EQ(view.document()->defaultFont().pixelSize(), 14);
}

TEST_F(ReportViewTest, EditsReachTheReport) {
  struct Case {
    const char* what;
    void (*edit)(QTextCursor);
    int position;
    Report expected;
  } cases[] = {
      {"typed text takes the format before it",
       [](QTextCursor c) { c.insertText("附注"); },
       2,
       {{"ab附注", 28, true}, {"cd"}}},
      {"a typed line break ends the line",
       [](QTextCursor c) { c.insertText(QString(QChar::LineSeparator)); },
       1,
       {{"a", 28, true}, {"b", 28, true}, {"cd"}}},
      {"joined lines keep both formats",
       [](QTextCursor c) { c.deleteChar(); },
       2,
       {{"ab", 28, true, false}, {"cd"}}},
      {"an emptied line is an empty line",
       [](QTextCursor c) {
         c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       },
       3,
       {{"ab", 28, true}, {"", kDefaultHalfPoints, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowReport(view, {{"ab", 28, true}, {"cd"}});
    c.edit(At(c.position));
    EXPECT_EQ(DocumentReport(*view.document()), c.expected);
  }
}

}  // namespace
}  // namespace kolvane::ui
