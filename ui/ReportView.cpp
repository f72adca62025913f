#include "ui/ReportView.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

#include "report/ReportDocument.h"

namespace kolvane::ui {

namespace {

int HalfPoints(const QTextCharFormat& format) {
  // Only styled runs carry a size; pasted text comes in plain and takes the format around it.
  if (!format.hasProperty(QTextFormat::FontPointSize)) return report::kDefaultHalfPoints;
  return static_cast<int>(std::lround(format.fontPointSize() * 2));
}

bool Bold(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() > QFont::Medium;
}

// Appends a run, splitting it at typed line breaks; a run in the format of the one before joins
// it.
void AppendRun(report::Report& out, const QString& text, const QTextCharFormat& format) {
  const int halfPoints = HalfPoints(format);
  const bool bold = Bold(format);
  const QStringList pieces = text.split(QChar::LineSeparator);
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) out.back().paragraphEnd = true;
    const std::string piece = pieces[i].toStdString();
    if (!out.empty() && !out.back().paragraphEnd && out.back().halfPoints == halfPoints &&
        out.back().bold == bold) {
      out.back().text += piece;
    } else {
      out.push_back({piece, halfPoints, bold, false});
    }
  }
}

}  // namespace

void ShowReport(QTextEdit& view, const report::Report& report) {
  view.clear();
  report::FillDocument(*view.document(), report);
  view.moveCursor(QTextCursor::Start);
  view.ensureCursorVisible();
}

report::Report DocumentReport(const QTextDocument& document) {
  report::Report out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const size_t first = out.size();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid()) AppendRun(out, fragment.text(), fragment.charFormat());
    }
    if (out.size() == first) {
      const QTextCharFormat format = block.charFormat();
      out.push_back({"", HalfPoints(format), Bold(format), false});
    }
    out.back().paragraphEnd = true;
  }
  return out;
}

}  // namespace kolvane::ui
