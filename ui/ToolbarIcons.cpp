#include "ui/ToolbarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>

#include "chart/PinnedFonts.h"

namespace kolvane::ui {

namespace {

constexpr int kSize = 32;
const QColor kInk(40, 60, 90);
const QColor kPaper(250, 250, 245);
const QColor kAccent(40, 110, 200);
const QColor kDisk(70, 100, 160);

void Page(QPainter& p, QRectF r) {
  const qreal fold = 6;
  QPolygonF page({r.topLeft(), QPointF(r.right() - fold, r.top()),
                  QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()});
  p.setBrush(kPaper);
  p.drawPolygon(page);
  p.drawPolyline(
      QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                 QPointF(r.right(), r.top() + fold)}));
}

void Lines(QPainter& p, QRectF r, int count) {
  for (int i = 0; i < count; ++i) {
    const qreal y = r.top() + 8 + i * 4;
    if (y > r.bottom() - 3) break;
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
  }
}

void Disk(QPainter& p, QRectF r) {
  p.setBrush(kDisk);
  p.drawRoundedRect(r, 2, 2);
  p.setBrush(kPaper);
  const qreal w = r.width(), h = r.height();
  p.drawRect(QRectF(r.left() + w * 0.2, r.top(), w * 0.6, h * 0.35));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(r.left() + w * 0.25, r.top() + h * 0.55, w * 0.5, h * 0.45));
}

void Printer(QPainter& p) {
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 4, 14, 10));
  p.setBrush(QColor(150, 160, 175));
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 20, 14, 9));
}

void Letter(QPainter& p, const QString& letter, const QColor& fill) {
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
  QFont font = chart::PinnedFont(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(20);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, letter);
}

using Draw = std::function<void(QPainter&)>;

const std::map<QString, Draw>& Glyphs() {
  static const std::map<QString, Draw> glyphs = {
      {"new", [](QPainter& p) { Page(p, QRectF(7, 3, 18, 26)); }},
      {"open",
       [](QPainter& p) {
         p.setBrush(QColor(230, 190, 90));
         p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(12, 7), QPointF(14, 10), QPointF(27, 10),
                                  QPointF(27, 26), QPointF(3, 26)}));
         p.setBrush(QColor(245, 215, 120));
         p.drawPolygon(
             QPolygonF({QPointF(3, 26), QPointF(8, 15), QPointF(30, 15), QPointF(26, 26)}));
       }},
      {"save", [](QPainter& p) { Disk(p, QRectF(4, 4, 24, 24)); }},
      {"saveAs",
       [](QPainter& p) {
         Disk(p, QRectF(3, 3, 20, 20));
         p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(16, 28), QPointF(29, 15));
       }},
      {"saveTemplate",
       [](QPainter& p) {
         Disk(p, QRectF(3, 3, 20, 20));
         p.setBrush(kAccent);
         p.drawRect(QRectF(17, 17, 13, 13));
         p.setPen(QPen(Qt::white, 2));
         p.drawLine(QPointF(20, 21), QPointF(27, 21));
         p.drawLine(QPointF(23.5, 21), QPointF(23.5, 28));
       }},
      {"diameter",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 2));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(5, 5, 22, 22));
         p.setPen(QPen(kAccent, 2));
         p.drawLine(QPointF(8, 24), QPointF(24, 8));
         p.setBrush(kAccent);
         p.drawPolygon(QPolygonF({QPointF(25, 7), QPointF(18, 9), QPointF(23, 14)}));
         p.drawPolygon(QPolygonF({QPointF(7, 25), QPointF(14, 23), QPointF(9, 18)}));
       }},
      {"roundDiameter",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 2));
         p.setBrush(QColor(210, 235, 210));
         p.drawEllipse(QRectF(4, 4, 24, 24));
         p.setPen(QPen(QColor(30, 140, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({QPointF(10, 16), QPointF(14, 21), QPointF(22, 11)}));
       }},
      {"proii", [](QPainter& p) { Letter(p, "P", QColor(60, 120, 180)); }},
      {"hysys", [](QPainter& p) { Letter(p, "H", QColor(180, 90, 50)); }},
      {"settings",
       [](QPainter& p) {
         p.setBrush(QColor(140, 150, 165));
         p.translate(16, 16);
         for (int i = 0; i < 8; ++i) {
           p.drawRect(QRectF(-2.5, -14, 5, 6));
           p.rotate(45);
         }
         p.drawEllipse(QPointF(0, 0), 10, 10);
         p.setBrush(kPaper);
         p.drawEllipse(QPointF(0, 0), 4, 4);
       }},
      {"makeReport",
       [](QPainter& p) {
         const QRectF r(7, 3, 18, 26);
         Page(p, r);
         Lines(p, r, 5);
       }},
      {"saveReport",
       [](QPainter& p) {
         const QRectF r(3, 2, 16, 22);
         Page(p, r);
         Lines(p, r, 4);
         Disk(p, QRectF(15, 15, 15, 15));
       }},
      {"exportPdf",
       [](QPainter& p) {
         const QRectF r(6, 2, 20, 27);
         Page(p, r);
         Lines(p, QRectF(r.left(), r.top(), r.width(), 14), 2);
         // A red band with "PDF", as the files' icons have it.
         p.setBrush(QColor(200, 40, 40));
         p.drawRect(QRectF(3, 16, 26, 10));
         QFont font = chart::PinnedFont(QStringLiteral("Arial"));
         font.setBold(true);
         font.setPixelSize(9);
         p.setFont(font);
         p.setPen(Qt::white);
         p.drawText(QRectF(3, 16, 26, 10), Qt::AlignCenter, QStringLiteral("PDF"));
       }},
      {"printReport",
       [](QPainter& p) {
         Printer(p);
         p.drawLine(QPointF(11, 23), QPointF(21, 23));
         p.drawLine(QPointF(11, 26), QPointF(21, 26));
       }},
      {"printDiagram",
       [](QPainter& p) {
         Printer(p);
         p.setPen(QPen(kAccent, 1.5));
         p.drawPolyline(
             QPolygonF({QPointF(10, 28), QPointF(14, 23), QPointF(18, 25), QPointF(22, 21)}));
       }},
      {"clearField",
       [](QPainter& p) {
         p.setPen(QPen(QColor(200, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(7, 7), QPointF(25, 25));
         p.drawLine(QPointF(25, 7), QPointF(7, 25));
       }},
      {"whatsThis",
       [](QPainter& p) {
         p.setBrush(QColor(255, 240, 150));
         p.drawEllipse(QRectF(3, 3, 26, 26));
         QFont font = chart::PinnedFont(QStringLiteral("Arial"));
         font.setBold(true);
         font.setPixelSize(20);
         p.setFont(font);
         p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
       }},
  };
  return glyphs;
}

}  // namespace

QPixmap ToolbarPixmap(const QString& key) {
  const auto it = Glyphs().find(key);
  if (it == Glyphs().end()) return {};
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.2));
  it->second(p);
  return pixmap;
}

QIcon ToolbarIcon(const QString& key) {
  QPixmap pixmap = ToolbarPixmap(key);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace kolvane::ui
