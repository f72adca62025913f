#pragma once
// The report between its lines and the rich-text view the user may edit.
#include "report/Report.h"

class QTextDocument;
class QTextEdit;

namespace kolvane::ui {

// Replaces the view's document by the report: one paragraph a line, styled lines in 宋体 with
// their size and weight, the rest in the view's own font. The caret goes to the start.
void ShowReport(QTextEdit& view, const report::Report& report);

// The document as it stands, the user's edits included: a run for every change of size or
// weight, one paragraph a line. A line break typed inside a paragraph ends a line too.
report::Report DocumentReport(const QTextDocument& document);

}  // namespace kolvane::ui
