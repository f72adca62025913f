#include "report/ReportPages.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <variant>

#include "chart/ChartSurface.h"
#include "chart/PinnedFonts.h"
#include "core/FileIO.h"
#include "settings/ReportSettings.h"

namespace kolvane::report {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kMargin = 15 * kPointsPerMm;
constexpr double kShortSide = 210 * kPointsPerMm;
constexpr double kLongSide = 297 * kPointsPerMm;

// Type sizes in points; a table takes the largest of its sizes at which it fits the page.
constexpr double kTitleSize = 16;
constexpr double kHeadingSize = 11;
constexpr double kBodySize = 9;
constexpr double kSmallSize = 8;
constexpr double kTableSizes[] = {8, 7.5, 7, 6.5, 6, 5.5};

// Heights in points.
constexpr double kBodyRow = 13.5;
constexpr double kHeadingRow = 24;  // the space before a heading included
constexpr double kFooter = 22;      // kept free at the foot of every page for its number
constexpr double kRunningHead = 24;
constexpr double kTitleRow = 32;
constexpr double kTitleBlockRow = 17;
constexpr double kSignOffRow = 20;
constexpr double kBlockGap = 8;

// Between a table's columns, and between the two columns of fields.
constexpr double kCellPadding = 6;
constexpr double kFieldGutter = 20;

const QColor kInk(0, 0, 0);
const QColor kNoticeInk(0xC0, 0, 0);
const QColor kRuleInk(0x40, 0x40, 0x40);

// The text in 宋体, headings and captions in a bold sans serif, as engineering documents set
// them; both pinned, so the pages come out the same on every machine.
QFont Font(double points, bool bold = false) {
  QFont font = chart::PinnedFont(QString::fromUtf8(bold ? "Arial" : "宋体"));
  font.setPointSizeF(points);
  font.setBold(bold);
  // Shaping would set a unit's "m3" with a glyph no text extraction reads back as "3".
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Text measured in points at 720 dots an inch, fine enough that no glyph's hinting shows, so the
// layout is the same on a PDF and on any printer.
class Measure {
 public:
  Measure() : reference_(1, 1, QImage::Format_RGB32) {
    reference_.setDotsPerMeterX(kDotsPerMeter);
    reference_.setDotsPerMeterY(kDotsPerMeter);
  }
  double Width(const QFont& font, const QString& text) const {
    return QFontMetricsF(font, &reference_).horizontalAdvance(text) / kScale;
  }
  QString Elided(const QFont& font, const QString& text, double width) const {
    return QFontMetricsF(font, &reference_).elidedText(text, Qt::ElideRight, width * kScale);
  }

 private:
  static constexpr double kScale = 10;
  static constexpr int kDotsPerMeter = 28346;  // 720 dots an inch
  QImage reference_;
};

// What stands on a page, in points from its corner.
struct PageItem {
  enum class Kind { Text, Rule, Frame, Picture };
  Kind kind = Kind::Text;
  QPointF baseline;  // text
  QString text;
  QFont font;
  QColor colour;
  QLineF line;  // rule
  double width = 0;
  QRectF rect;  // frame, picture
  const PrintedPicture* picture = nullptr;

  static PageItem Text(QPointF baseline, const QString& text, const QFont& font,
                       const QColor& colour) {
    PageItem item;
    item.baseline = baseline;
    item.text = text;
    item.font = font;
    item.colour = colour;
    return item;
  }
  static PageItem Rule(const QLineF& line, double width) {
    PageItem item;
    item.kind = Kind::Rule;
    item.line = line;
    item.width = width;
    return item;
  }
  static PageItem Frame(const QRectF& rect) {
    PageItem item;
    item.kind = Kind::Frame;
    item.rect = rect;
    return item;
  }
  static PageItem Picture(const QRectF& rect, const PrintedPicture& picture) {
    PageItem item;
    item.kind = Kind::Picture;
    item.rect = rect;
    item.picture = &picture;
    return item;
  }
};

struct Page {
  bool landscape = false;
  std::vector<PageItem> items;
};

// The report as pages of placed items; the pages are numbered when they are painted.
class Layout {
 public:
  explicit Layout(const PrintedReport& report) : report_(report) {}

  std::vector<Page> Run() {
    for (size_t s = 0; s < report_.sections.size(); ++s) {
      const PrintedSection& section = report_.sections[s];
      NewPage(section.landscape);
      if (s == 0) TitleBlock();
      for (size_t b = 0; b < section.blocks.size(); ++b) {
        const PrintedBlock* next = b + 1 < section.blocks.size() ? &section.blocks[b + 1] : nullptr;
        std::visit([&](const auto& block) { Lay(block, next); }, section.blocks[b]);
      }
    }
    if (pages_.empty()) {
      NewPage(false);
      TitleBlock();
    }
    return std::move(pages_);
  }

 private:
  double Left() const { return kMargin; }
  double Width() const { return (landscape_ ? kLongSide : kShortSide) - 2 * kMargin; }
  double Bottom() const { return (landscape_ ? kShortSide : kLongSide) - kMargin - kFooter; }
  double Room() const { return Bottom() - y_; }
  // What a page of this orientation holds below its running head.
  double PageRoom() const { return Bottom() - kMargin - kRunningHead; }

  void NewPage(bool landscape) {
    landscape_ = landscape;
    pages_.push_back({landscape, {}});
    y_ = kMargin;
    fresh_ = true;
    if (pages_.size() == 1) return;
    // Every page but the first says what it belongs to.
    const QFont font = Font(kSmallSize);
    Text(Left(), y_ + 10, Q(report_.title), font);
    TextRight(Left() + Width(), y_ + 10, Q(report_.date), font);
    Rule(Left(), y_ + 14, Left() + Width(), y_ + 14, 0.5);
    y_ += kRunningHead;
  }

  // Starts a new page when `height` does not fit in what is left of this one, unless nothing
  // stands on it yet.
  void Need(double height) {
    if (height > Room() && !fresh_) NewPage(landscape_);
    fresh_ = false;
  }

  void Text(double x, double baseline, const QString& text, const QFont& font,
            const QColor& colour = kInk) {
    if (!text.isEmpty())
      pages_.back().items.push_back(PageItem::Text({x, baseline}, text, font, colour));
  }
  void TextRight(double right, double baseline, const QString& text, const QFont& font,
                 const QColor& colour = kInk) {
    Text(right - measure_.Width(font, text), baseline, text, font, colour);
  }
  void TextCentred(double centre, double baseline, const QString& text, const QFont& font) {
    Text(centre - measure_.Width(font, text) / 2, baseline, text, font);
  }
  void Rule(double x1, double y1, double x2, double y2, double width) {
    pages_.back().items.push_back(PageItem::Rule(QLineF(x1, y1, x2, y2), width));
  }

  // Lines no wider than `width`, broken after a blank or a comma where one is near the end.
  QStringList Wrapped(const QFont& font, QString text, double width) const {
    QStringList lines;
    while (text.size() > 1 && measure_.Width(font, text) > width) {
      qsizetype fits = text.size() - 1;
      while (fits > 1 && measure_.Width(font, text.left(fits)) > width)
        --fits;
      qsizetype cut = fits;
      for (qsizetype i = fits; i > fits * 2 / 3; --i) {
        const QChar c = text[i - 1];
        if (c.isSpace() || c == ',' || c == QChar(0xFF0C) || c == ';' || c == QChar(0x3001)) {
          cut = i;
          break;
        }
      }
      lines << text.left(cut);
      text = text.mid(cut);
      while (!text.isEmpty() && text[0].isSpace())
        text.remove(0, 1);
    }
    lines << text;
    return lines;
  }

  // The project information and the date in a frame under the title, on the first page.
  void TitleBlock() {
    std::vector<PrintedField> cells = report_.project;
    cells.push_back({"日期", report_.date, ""});
    const size_t rows = (cells.size() + 1) / 2;
    const double x = Left(), w = Width(), top = y_;
    const double height = kTitleRow + rows * kTitleBlockRow;
    pages_.back().items.push_back(PageItem::Frame(QRectF(x, top, w, height)));
    TextCentred(x + w / 2, top + 22, Q(report_.title), Font(kTitleSize, true));
    Rule(x, top + kTitleRow, x + w, top + kTitleRow, 0.5);
    Rule(x + w / 2, top + kTitleRow, x + w / 2, top + height, 0.5);
    const QFont labelFont = Font(kBodySize, true), valueFont = Font(kBodySize);
    double labelWidth = 0;
    for (const PrintedField& cell : cells)
      labelWidth = std::max(labelWidth, measure_.Width(labelFont, Q(cell.label)));
    for (size_t i = 0; i < cells.size(); ++i) {
      const double cellLeft = x + (i % 2) * w / 2 + kCellPadding;
      const double rowTop = top + kTitleRow + (i / 2) * kTitleBlockRow;
      if (i % 2 == 0 && i / 2 > 0) Rule(x, rowTop, x + w, rowTop, 0.5);
      const double baseline = rowTop + 12;
      Text(cellLeft, baseline, Q(cells[i].label), labelFont);
      const double valueLeft = cellLeft + labelWidth + kCellPadding;
      const double room = x + (i % 2 + 1) * w / 2 - kCellPadding - valueLeft;
      Text(valueLeft, baseline, measure_.Elided(valueFont, Q(cells[i].value), room), valueFont);
    }
    y_ = top + height + kBlockGap;
    fresh_ = false;
  }

  // What must stand on the page with a heading: the first row of what follows it.
  double FirstRow(const PrintedBlock* next) const {
    if (!next) return 0;
    if (const auto* picture = std::get_if<PrintedPicture>(next)) return PictureHeight(*picture);
    if (std::holds_alternative<PrintedSignOff>(*next)) return SignOffHeight();
    if (std::holds_alternative<PrintedTable>(*next)) return 4 * kBodyRow;
    return kBodyRow;
  }

  void Lay(const PrintedHeading& heading, const PrintedBlock* next) {
    Need(kHeadingRow + FirstRow(next));
    Text(Left(), y_ + kHeadingRow - 7, Q(heading.text), Font(kHeadingSize, true));
    y_ += kHeadingRow;
  }

  void Lay(const PrintedFields& block, const PrintedBlock*) {
    const QFont font = Font(kBodySize);
    const std::vector<PrintedField>& fields = block.fields;
    const size_t rows = (fields.size() + 1) / 2;
    const double half = (Width() - kFieldGutter) / 2;
    double label = 0, value = 0;
    for (const PrintedField& f : fields) {
      label = std::max(label, measure_.Width(font, Q(f.label)));
      value = std::max(value, measure_.Width(font, Q(f.value)));
    }
    label = std::min(label + kCellPadding, half / 2);
    value = std::min(value + kCellPadding, half - label);
    for (size_t r = 0; r < rows; ++r) {
      Need(kBodyRow);
      const double baseline = y_ + kBodyRow - 4;
      for (size_t column = 0; column < 2; ++column) {
        const size_t i = column == 0 ? r : rows + r;
        if (i >= fields.size()) continue;
        const double x = Left() + column * (half + kFieldGutter);
        Text(x, baseline, measure_.Elided(font, Q(fields[i].label), label - 2), font);
        Text(x + label, baseline, measure_.Elided(font, Q(fields[i].value), value - 2), font);
        const double unitLeft = x + label + value;
        Text(unitLeft, baseline, measure_.Elided(font, Q(fields[i].unit), x + half - unitLeft),
             font);
      }
      y_ += kBodyRow;
    }
    y_ += kBlockGap / 2;
  }

  void Lay(const PrintedLines& block, const PrintedBlock*) {
    const QFont font = block.notice ? Font(kHeadingSize - 1, true) : Font(kBodySize);
    const QColor colour = block.notice ? kNoticeInk : kInk;
    for (const std::string& line : block.lines) {
      for (const QString& piece : Wrapped(font, Q(line), Width())) {
        Need(kBodyRow);
        Text(Left(), y_ + kBodyRow - 4, piece, font, colour);
        y_ += kBodyRow;
      }
    }
    y_ += kBlockGap / 2;
  }

  void Lay(const PrintedTable& table, const PrintedBlock*) {
    const size_t columns = table.captions.size();
    if (columns == 0) return;
    // The largest type at which every column holds its widest text on one line.
    double size = kTableSizes[0];
    std::vector<double> widths;
    for (double candidate : kTableSizes) {
      size = candidate;
      widths.assign(columns, 0);
      const QFont font = Font(size), bold = Font(size, true);
      for (size_t c = 0; c < columns; ++c) {
        widths[c] = measure_.Width(bold, Q(table.captions[c]));
        if (c < table.units.size())
          widths[c] = std::max(widths[c], measure_.Width(font, Q(table.units[c])));
        for (const std::vector<PrintedCell>& row : table.rows)
          if (c < row.size()) widths[c] = std::max(widths[c], measure_.Width(font, Q(row[c].text)));
        widths[c] += kCellPadding;
      }
      double total = 0;
      for (double w : widths)
        total += w;
      if (total <= Width()) break;
    }
    // Still too wide at the smallest type: the last column gives way.
    double used = 0;
    for (size_t c = 0; c + 1 < columns; ++c)
      used += widths[c];
    widths.back() = std::min(widths.back(), std::max(Width() - used, 0.0));
    std::vector<double> lefts(columns, Left());
    for (size_t c = 1; c < columns; ++c)
      lefts[c] = lefts[c - 1] + widths[c - 1];
    const QFont font = Font(size), bold = Font(size, true);
    const double row = std::ceil(size * 1.5);
    auto numeric = [&table](size_t c) {
      return c == 0 || c <= static_cast<size_t>(table.numericColumns);
    };
    auto cell = [&](size_t c, double baseline, const QString& text, const QFont& f,
                    const QColor& colour) {
      const double inner = widths[c] - kCellPadding;
      const QString shown = measure_.Elided(f, text, inner);
      if (numeric(c)) {
        TextRight(lefts[c] + inner, baseline, shown, f, colour);
      } else {
        Text(lefts[c], baseline, shown, f, colour);
      }
    };
    // Captions and units head the table on every page it runs over.
    auto header = [&] {
      for (size_t c = 0; c < columns; ++c) {
        cell(c, y_ + row - 3, Q(table.captions[c]), bold, kInk);
        if (c < table.units.size()) cell(c, y_ + 2 * row - 3, Q(table.units[c]), font, kInk);
      }
      y_ += 2 * row + 2;
      Rule(Left(), y_ - 1, Left() + Width(), y_ - 1, 0.5);
    };
    Need(2 * row + 2 + row);
    header();
    for (const std::vector<PrintedCell>& cells : table.rows) {
      if (row > Room()) {
        NewPage(landscape_);
        fresh_ = false;
        header();
      }
      for (size_t c = 0; c < columns && c < cells.size(); ++c)
        cell(c, y_ + row - 3, Q(cells[c].text), font, cells[c].marked ? kNoticeInk : kInk);
      y_ += row;
    }
    Rule(Left(), y_ + 1, Left() + Width(), y_ + 1, 0.5);
    y_ += kBlockGap;
  }

  // The picture's size on the page: as wide as it asks, never wider than the page nor taller
  // than a page holds under its caption.
  QSizeF PictureSize(const PrintedPicture& picture) const {
    if (picture.width <= 0 || picture.height <= 0) return {};
    double w = std::min(picture.widthPoints > 0 ? picture.widthPoints : Width(), Width());
    double h = w * picture.height / picture.width;
    const double most = PageRoom() - kHeadingRow;
    if (h > most) {
      h = most;
      w = h * picture.width / picture.height;
    }
    return {w, h};
  }
  double PictureHeight(const PrintedPicture& picture) const {
    return kHeadingRow + PictureSize(picture).height() + kBlockGap;
  }

  void Lay(const PrintedPicture& picture, const PrintedBlock*) {
    QSizeF size = PictureSize(picture);
    if (size.isEmpty()) return;
    // A picture a little too tall for what is left of the page shrinks rather than leave it.
    const double room = Room() - kHeadingRow - kBlockGap;
    if (size.height() > room && size.height() * 0.8 <= room)
      size = QSizeF(room * picture.width / picture.height, room);
    // Lines beside the picture take the width it leaves.
    const QFont font = Font(kBodySize);
    const double besideLeft = Left() + size.width() + kFieldGutter;
    QStringList beside;
    for (const std::string& line : picture.beside)
      beside << Wrapped(font, Q(line), Left() + Width() - besideLeft);
    const double height = std::max(size.height(), beside.size() * kBodyRow);
    Need(kHeadingRow + height + kBlockGap);
    Text(Left(), y_ + kHeadingRow - 7, Q(picture.caption), Font(kHeadingSize, true));
    y_ += kHeadingRow;
    const double left = beside.isEmpty() ? Left() + (Width() - size.width()) / 2 : Left();
    pages_.back().items.push_back(PageItem::Picture(QRectF(QPointF(left, y_), size), picture));
    for (qsizetype i = 0; i < beside.size(); ++i)
      Text(besideLeft, y_ + (i + 1) * kBodyRow - 4, beside[i], font);
    y_ += height + kBlockGap;
  }

  static double SignOffHeight() { return kHeadingRow + 4 * kSignOffRow; }

  // Who made, checked and approved the report, at the foot of the page it ends on.
  void Lay(const PrintedSignOff& block, const PrintedBlock*) {
    Need(SignOffHeight());
    y_ = std::max(y_, Bottom() - SignOffHeight());
    Text(Left(), y_ + kHeadingRow - 7, "签署", Font(kHeadingSize, true));
    const double top = y_ + kHeadingRow, w = Width(), x = Left();
    const double widths[] = {0.16 * w, 0.30 * w, 0.30 * w, 0.24 * w};
    pages_.back().items.push_back(PageItem::Frame(QRectF(x, top, w, 4 * kSignOffRow)));
    double left = x;
    for (size_t c = 0; c + 1 < std::size(widths); ++c) {
      left += widths[c];
      Rule(left, top, left, top + 4 * kSignOffRow, 0.5);
    }
    for (int r = 1; r < 4; ++r)
      Rule(x, top + r * kSignOffRow, x + w, top + r * kSignOffRow, 0.5);
    const QFont bold = Font(kBodySize, true), font = Font(kBodySize);
    const char* heads[] = {"职责", "姓名", "签字", "日期"};
    left = x;
    for (size_t c = 0; c < std::size(widths); ++c) {
      Text(left + kCellPadding, top + 14, heads[c], bold);
      left += widths[c];
    }
    for (size_t r = 0; r < block.names.size(); ++r) {
      const double baseline = top + (r + 1) * kSignOffRow + 14;
      Text(x + kCellPadding, baseline, kSignOffKeys[r], bold);
      Text(x + widths[0] + kCellPadding, baseline,
           measure_.Elided(font, Q(block.names[r]), widths[1] - 2 * kCellPadding), font);
      // The report is dated by whoever made it; the others date their own signatures.
      if (r == 0)
        Text(x + widths[0] + widths[1] + widths[2] + kCellPadding, baseline, Q(block.date), font);
    }
    y_ = top + 4 * kSignOffRow + kBlockGap;
  }

  const PrintedReport& report_;
  Measure measure_;
  std::vector<Page> pages_;
  bool landscape_ = false;
  double y_ = 0;
  bool fresh_ = true;
};

QPageLayout PageLayout(bool landscape) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Everything in points from the page's corner, scaled to the device; text in the device's own
// point sizes, so glyphs are laid out at its resolution.
class PagePainter {
 public:
  PagePainter(QPainter& painter, double dotsPerPoint) : p_(painter), k_(dotsPerPoint) {}

  void operator()(const PageItem& item) {
    switch (item.kind) {
      case PageItem::Kind::Text:
        p_.setFont(item.font);
        p_.setPen(item.colour);
        p_.drawText(item.baseline * k_, item.text);
        break;
      case PageItem::Kind::Rule:
        p_.setPen(QPen(kRuleInk, item.width * k_));
        p_.drawLine(QLineF(item.line.p1() * k_, item.line.p2() * k_));
        break;
      case PageItem::Kind::Frame:
        p_.setPen(QPen(kRuleInk, 0.8 * k_));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(item.rect.topLeft() * k_, item.rect.size() * k_));
        break;
      case PageItem::Kind::Picture:
        Picture(item.rect, *item.picture);
        break;
    }
  }

 private:
  void Picture(const QRectF& rect, const PrintedPicture& picture) {
    p_.save();
    p_.translate(rect.topLeft() * k_);
    const double scale = rect.width() * k_ / picture.width;
    p_.scale(scale, scale);
    p_.setClipRect(QRectF(0, 0, picture.width, picture.height));
    chart::ChartSurface surface(picture.width, picture.height, p_);
    if (picture.draw) picture.draw(surface);
    p_.restore();
  }

  QPainter& p_;
  double k_;
};

QByteArray Pdf(const char* title, const std::function<void(QPdfWriter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromUtf8(title));
    writer.setCreator(QStringLiteral("kolvane"));
    paint(writer);
  }
  return bytes;
}

void WriteBytes(const QByteArray& bytes, const std::filesystem::path& file) {
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     "PDF file");
}

}  // namespace

int PaintReport(const PrintedReport& report, QPagedPaintDevice& device) {
  const std::vector<Page> pages = Layout(report).Run();
  device.setPageLayout(PageLayout(pages.front().landscape));
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  PagePainter paint(painter, device.logicalDpiY() / 72.0);
  const QFont footer = Font(kSmallSize);
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    const Page& page = pages[static_cast<size_t>(i)];
    if (i > 0) {
      device.setPageLayout(PageLayout(page.landscape));
      device.newPage();
    }
    for (const PageItem& item : page.items)
      paint(item);
    const QString number = QStringLiteral("第 %1 页 共 %2 页").arg(i + 1).arg(count);
    const double width = page.landscape ? kLongSide : kShortSide;
    const double height = page.landscape ? kShortSide : kLongSide;
    const double numberWidth = Measure().Width(footer, number);
    paint(PageItem::Text({(width - numberWidth) / 2, height - kMargin - 4}, number, footer, kInk));
  }
  painter.end();
  return count;
}

QByteArray ReportPdf(const PrintedReport& report) {
  return Pdf(kReportDocumentTitle, [&report](QPdfWriter& writer) { PaintReport(report, writer); });
}

void WriteReportPdf(const PrintedReport& report, const std::filesystem::path& file) {
  WriteBytes(ReportPdf(report), file);
}

QByteArray PicturePdf(const PrintedPicture& picture, const char* title) {
  return Pdf(title, [&picture](QPdfWriter& writer) {
    writer.setPageLayout(PageLayout(true));
    QPainter painter(&writer);
    if (picture.width <= 0 || picture.height <= 0) return;
    const QRectF area(kMargin, kMargin, kLongSide - 2 * kMargin, kShortSide - 2 * kMargin);
    const double scale = std::min(area.width() / picture.width, area.height() / picture.height);
    QRectF rect(0, 0, picture.width * scale, picture.height * scale);
    rect.moveCenter(area.center());
    PagePainter(painter, writer.logicalDpiY() / 72.0)(PageItem::Picture(rect, picture));
  });
}

void WritePicturePdf(const PrintedPicture& picture, const char* title,
                     const std::filesystem::path& file) {
  WriteBytes(PicturePdf(picture, title), file);
}

}  // namespace kolvane::report
