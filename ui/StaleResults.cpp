#include "ui/StaleResults.h"

#include <QLabel>

#include "core/RelationSolver.h"
#include "ui/NumericField.h"

namespace kolvane::ui {

QString StaleNotice(const PassStatus& status) {
  if (!status.OutOfDate()) return {};
  return QString(kResultsOutOfDate) + ": " + QString::fromStdString(status.Why());
}

QString StaleFieldHint(const TEditD& field, const PassStatus& status) {
  if (!status.OutOfDate() || !IsCalculated(field)) return {};
  return QString(kResultsOutOfDate) + "：上次计算未完成\n原因：" +
         QString::fromStdString(status.Why());
}

void ShowPassStatus(const PassStatus& status, QLabel& panel, const QWidget& window) {
  const QString notice = StaleNotice(status);
  // The bar has room for one line; the whole reason is on hover.
  panel.setText(notice.section('\n', 0, 0).trimmed());
  panel.setToolTip(notice);
  QPalette pal = panel.palette();
  pal.setColor(QPalette::WindowText,
               notice.isEmpty() ? window.palette().color(QPalette::WindowText) : QColor(Qt::red));
  panel.setPalette(pal);
  QFont font = panel.font();
  font.setBold(!notice.isEmpty());
  panel.setFont(font);
  for (NumericField* field : window.findChildren<NumericField*>())
    field->Refresh();
}

}  // namespace kolvane::ui
