#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>

#include "chart/PinnedFonts.h"
#include "core/FileIO.h"

namespace kolvane::report {

namespace {

// Pixels are those of the screen the report is read on, so fonts given in pixels and the
// pictures keep the size they have in the window.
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

// A picture under a heading in the report's heading style, in a paragraph of its own. Returns the
// heading's block number, or -1 for a null picture, which is left out.
int AppendPicture(QTextDocument& document, const QString& heading, const QString& name,
                  const QImage& picture) {
  if (picture.isNull()) return -1;
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.insertText(heading, LineFormat({heading.toStdString(), 22, true, true}));
  const int headingBlock = cursor.blockNumber();
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.insertBlock(centred, QTextCharFormat());
  document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
  QTextImageFormat image;
  image.setName(name);
  image.setWidth(picture.width());
  image.setHeight(picture.height());
  cursor.insertImage(image);
  return headingBlock;
}

// A heading the page would part from its picture starts the next page.
void KeepWithPicture(QTextDocument& document, int headingBlock) {
  if (headingBlock < 0) return;
  const QTextBlock heading = document.findBlockByNumber(headingBlock);
  const QTextBlock picture = heading.next();
  const QAbstractTextDocumentLayout* layout = document.documentLayout();
  const qreal pageHeight = document.pageSize().height();
  const int first = static_cast<int>(layout->blockBoundingRect(heading).top() / pageHeight);
  const int last = static_cast<int>((layout->blockBoundingRect(picture).bottom() - 1) / pageHeight);
  if (first == last) return;
  QTextBlockFormat format = heading.blockFormat();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextCursor(heading).setBlockFormat(format);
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

QByteArray ReportPdf(const QTextDocument& report, const QImage& diagram, const QImage& plan) {
  // The user's document stays as it is; the pictures go into a copy.
  std::unique_ptr<QTextDocument> document(report.clone());
  const int headings[] = {AppendPicture(*document, QStringLiteral("       负荷性能图:"),
                                        QStringLiteral("kolvane:diagram"), diagram),
                          AppendPicture(*document, QStringLiteral("       塔板布置图:"),
                                        QStringLiteral("kolvane:plan"), plan)};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  SetUpWriter(writer, QPageLayout::Portrait);
  writer.setTitle(QStringLiteral("计算报表"));
  const QSizeF page = writer.pageLayout().paintRectPixels(kPdfDpi).size();
  document->setPageSize(page);
  for (int heading : headings)
    KeepWithPicture(*document, heading);
  // Page by page as QTextDocument::print does, but with the pictures kept lossless.
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const int pages = document->pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) writer.newPage();
    painter.save();
    painter.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, i * page.height()), page);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  painter.end();
  return bytes;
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

void WriteReportPdf(const QTextDocument& report, const QImage& diagram, const QImage& plan,
                    const std::filesystem::path& file) {
  const QByteArray bytes = ReportPdf(report, diagram, plan);
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     kWhat);
}

void WriteDiagramPdf(const QImage& diagram, const std::filesystem::path& file) {
  const QByteArray bytes = DiagramPdf(diagram);
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     kWhat);
}

}  // namespace kolvane::report
