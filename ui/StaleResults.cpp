#include "ui/StaleResults.h"

#include <QApplication>
#include <QLabel>

#include "core/StaleValue.h"
#include "ui/NumericField.h"

namespace kolvane::ui {

QString StaleNotice(const PassStatus& status) {
  if (!status.OutOfDate()) return {};
  return QString(kResultsOutOfDate) + ": " + QString::fromStdString(status.Why());
}

QString StaleFieldHint(const TEditD& field, const PassStatus& status) {
  if (!ValueOutOfDate(field, status)) return {};
  return QString(kResultsOutOfDate) + "：上次计算未完成\n原因：" +
         QString::fromStdString(status.Why());
}

void ShowPassStatus(const PassStatus& status, QLabel& panel, const KolvaneForm& form,
                    const WidgetMap& widgets) {
  const QString notice = StaleNotice(status);
  // The bar has room for one line; the whole reason is on hover.
  panel.setText(notice.section('\n', 0, 0).trimmed());
  panel.setToolTip(notice);
  QPalette pal = panel.palette();
  pal.setColor(QPalette::WindowText, notice.isEmpty()
                                         ? QApplication::palette(&panel).color(QPalette::WindowText)
                                         : QColor(Qt::red));
  panel.setPalette(pal);
  QFont font = panel.font();
  font.setBold(!notice.isEmpty());
  panel.setFont(font);
  for (const TEditD* model : form.FieldsInCreationOrder()) {
    // A numeric model is shown by a NumericField, if at all.
    if (auto it = widgets.find(model); it != widgets.end())
      static_cast<NumericField*>(it->second)->Refresh();
  }
}

}  // namespace kolvane::ui
