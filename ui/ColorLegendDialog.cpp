#include "ui/ColorLegendDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/Colors.h"
#include "ui/FieldTips.h"
#include "ui/Fonts.h"
#include "ui/NumericField.h"

namespace kolvane::ui {

namespace {

enum class Mark { None, Hatched, NotANumber, Disabled };

// A small field-like sample: the background, the ink and the mark a numeric field shows.
QPixmap Swatch(const QColor& background, Mark mark, const QFont& font) {
  QPixmap pixmap(72, 20);
  pixmap.fill(mark == Mark::Disabled ? QColor(Qt::lightGray).lighter(110) : background);
  QPainter painter(&pixmap);
  if (mark == Mark::Hatched) {
    painter.setPen(background.lightness() > 128 ? background.darker(135) : background.lighter(170));
    for (int x = -pixmap.height(); x < pixmap.width(); x += 6)
      painter.drawLine(x, pixmap.height(), x + pixmap.height(), 0);
  }
  painter.setPen(QColor(Qt::darkGray));
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  QFont ink = font;
  ink.setItalic(mark == Mark::Hatched);
  painter.setFont(ink);
  painter.setPen(mark == Mark::NotANumber ? QColor(Qt::red)
                 : mark == Mark::Disabled ? QColor(Qt::gray)
                                          : QColor(Qt::black));
  painter.drawText(pixmap.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   mark == Mark::NotANumber ? QStringLiteral("1,5") : QStringLiteral("2.565021"));
  if (mark == Mark::NotANumber) {
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1));
  }
  return pixmap;
}

}  // namespace

ColorLegendDialog::ColorLegendDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ColorLegend");
  setWindowTitle(QStringLiteral("字段颜色说明"));
  setFont(ProgramFont());
  auto* rows = new QVBoxLayout(this);
  rows->addWidget(new QLabel(
      QStringLiteral("数值框的底色说明它的值从哪里来；鼠标停在数值框上可看到详细说明。"), this));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  rows->addLayout(grid);
  int row = 0;
  auto add = [&](const QColor& background, Mark mark, const QString& text) {
    auto* swatch = new QLabel(this);
    swatch->setPixmap(Swatch(background, mark, font()));
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("LegendEntry"));
    grid->addWidget(swatch, row, 0);
    grid->addWidget(label, row++, 1);
  };
  const QColor white = ShownColor(clWindow, QPalette::Base);
  add(white, Mark::None,
      QStringLiteral("白色：输入。由你键入，或程序填入的缺省值、估计值，都可以改写。"));
  for (const RelationNote& r : RelationNotes()) {
    add(ShownColor(RelationColor(r.number), QPalette::Base), Mark::None,
        QStringLiteral("%1：由关系%2求出，%3。")
            .arg(QString::fromUtf8(r.colourName))
            .arg(r.number)
            .arg(QString::fromUtf8(r.formula)));
  }
  add(ShownColor(clFormula, QPalette::Base), Mark::None,
      QStringLiteral("银灰色：由公式算出，不能键入。校核时塔径也是银灰色：它取自指定塔径。"));
  add(ShownColor(clFormula, QPalette::Base), Mark::Hatched,
      QStringLiteral("斜线底纹、斜体：结果已过期。上次计算未完成，这个值不是当前输入的结果。"));
  add(white, Mark::NotANumber, QStringLiteral("红字红框：不是数字。小数点请用 \".\"。"));
  add(white, Mark::Disabled,
      QStringLiteral("灰色：不可用。当前的塔板类型、流型数或浮阀设置不用此项。"));
  rows->addWidget(new QLabel(QStringLiteral("标有 [Must input] 的字段必须由你输入，程序从不求解它们"
                                            "（校核时的泛点率除外：它由关系5求出）。"),
                             this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  rows->addWidget(buttons);
  rows->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList ColorLegendDialog::Entries() const {
  QStringList texts;
  for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("LegendEntry")))
    texts << label->text();
  return texts;
}

ColorLegendDialog* ShowColorLegend(QWidget* window) {
  auto* legend = window->findChild<ColorLegendDialog*>();
  if (!legend) legend = new ColorLegendDialog(window);
  legend->show();
  legend->raise();
  legend->activateWindow();
  return legend;
}

}  // namespace kolvane::ui
