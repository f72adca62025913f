#include "report/ReportDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "chart/PinnedFonts.h"
#include "core/FileIO.h"

namespace kolvane::report {

namespace {

// A picture's pixels are those of the screen it was drawn for.
constexpr int kPdfDpi = 96;
constexpr double kMarginMm = 15;
constexpr const char* kWhat = "PDF file";

QTextCharFormat LineFormat(const ReportLine& line) {
  QTextCharFormat format;
  // A default line carries no format of its own, so it follows the document's font.
  if (line.halfPoints == kDefaultHalfPoints && !line.bold) return format;
  format.setFontFamilies(ReportFamilies());
  format.setFontPointSize(line.halfPoints / 2.0);
  format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
  format.setForeground(Qt::black);
  return format;
}

// A4 pages with the report's margins, at the screen's resolution.
void SetUpWriter(QPdfWriter& writer, QPageLayout::Orientation orientation) {
  writer.setResolution(kPdfDpi);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
  writer.setCreator(QStringLiteral("kolvane"));
}

}  // namespace

QStringList ReportFamilies() {
  chart::RegisterChartFonts();
  return {QStringLiteral("宋体"), QStringLiteral("Noto Sans Mono CJK SC")};
}

QFont ReportFont() {
  QFont font;
  font.setFamilies(ReportFamilies());
  font.setPixelSize(14);
  return font;
}

void FillDocument(QTextDocument& document, const Report& report) {
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (size_t i = 0; i < report.size(); ++i) {
    const ReportLine& line = report[i];
    const bool paragraphStart = i == 0 || report[i - 1].paragraphEnd;
    if (i > 0 && paragraphStart) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const QTextCharFormat format = LineFormat(line);
    // An empty line keeps its format on the paragraph, where typing into it picks it up.
    if (line.text.empty() && paragraphStart)
      cursor.setBlockCharFormat(format);
    else
      cursor.insertText(QString::fromStdString(line.text), format);
  }
  cursor.endEditBlock();
}

std::unique_ptr<QTextDocument> ReportDocument(const Report& report) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(ReportFont());
  FillDocument(*document, report);
  return document;
}

QByteArray DiagramPdf(const QImage& diagram) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    SetUpWriter(writer, QPageLayout::Landscape);
    writer.setTitle(QStringLiteral("负荷性能图"));
    QPainter painter(&writer);
    // A diagram's lines do not survive JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QRect page = writer.pageLayout().paintRectPixels(kPdfDpi);
    const QRect area(QPoint(0, 0), page.size());
    if (!diagram.isNull()) {
      // Whole multiples keep every line of the picture equally thick.
      const int scale =
          std::max(1, std::min(area.width() / diagram.width(), area.height() / diagram.height()));
      QRect target(QPoint(0, 0), diagram.size() * scale);
      target.moveCenter(area.center());
      painter.drawImage(target, diagram);
    }
  }
  return bytes;
}

void WriteDiagramPdf(const QImage& diagram, const std::filesystem::path& file) {
  const QByteArray bytes = DiagramPdf(diagram);
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     kWhat);
}

}  // namespace kolvane::report
