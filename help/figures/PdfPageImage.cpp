// kolvane-pdf-page IN.pdf PAGE DPI OUT.png: one page of a PDF the programs wrote, as a picture
// for the manual. Only the build runs it; it is not installed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: kolvane-pdf-page IN.pdf PAGE DPI OUT.png  (PAGE from 1)\n");
    return 2;
  }
  QPdfDocument document;
  if (document.load(QString::fromLocal8Bit(argv[1])) != QPdfDocument::Error::None) {
    std::fprintf(stderr, "kolvane-pdf-page: cannot read %s\n", argv[1]);
    return 1;
  }
  bool pageOk = false, dpiOk = false;
  const int page = QString(argv[2]).toInt(&pageOk) - 1;
  const int dpi = QString(argv[3]).toInt(&dpiOk);
  if (!pageOk || page < 0 || page >= document.pageCount() || !dpiOk || dpi < 10 || dpi > 600) {
    std::fprintf(stderr, "kolvane-pdf-page: %s has no page %s, or %s is no resolution\n", argv[1],
                 argv[2], argv[3]);
    return 1;
  }
  const QSize size = (document.pagePointSize(page) * dpi / 72).toSize();
  const QImage rendered = document.render(page, size);
  // The page is paper: white where nothing is drawn.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).drawImage(0, 0, rendered);
  if (rendered.isNull() || !picture.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
    std::fprintf(stderr, "kolvane-pdf-page: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
