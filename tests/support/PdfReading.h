#pragma once
// Reads a PDF back with QtPdf, independently of the generator: its bookmarks and its text.
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace kolvane::test {

struct PdfBookmark {
  std::string title;
  int level = 0;  // 0 at the outline's top
  int page = 0;   // from 0
  bool operator==(const PdfBookmark&) const = default;
};

inline void PrintTo(const PdfBookmark& b, std::ostream* os) {
  *os << '"' << b.title << "\" level " << b.level << " page " << b.page;
}

// Every bookmark of a bookmark model, depth first in outline order.
inline std::vector<PdfBookmark> Bookmarks(const QAbstractItemModel& model) {
  std::vector<PdfBookmark> marks;
  auto walk = [&](auto&& self, const QModelIndex& parent) -> void {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex index = model.index(row, 0, parent);
      marks.push_back({index.data(int(QPdfBookmarkModel::Role::Title)).toString().toStdString(),
                       index.data(int(QPdfBookmarkModel::Role::Level)).toInt(),
                       index.data(int(QPdfBookmarkModel::Role::Page)).toInt()});
      self(self, index);
    }
  };
  walk(walk, QModelIndex());
  return marks;
}

inline std::vector<PdfBookmark> Bookmarks(QPdfDocument& document) {
  QPdfBookmarkModel model(nullptr);
  model.setDocument(&document);
  return Bookmarks(model);
}

// Extracted text comes with breaks between glyphs and some CJK characters as Kangxi radicals;
// compatibility normalisation without whitespace compares it with the source.
inline QString Normalised(const QString& text) {
  static const QRegularExpression kSpace("\\s");
  return text.normalized(QString::NormalizationForm_KC).remove(kSpace);
}
inline QString Normalised(const std::string& text) {
  return Normalised(QString::fromStdString(text));
}

inline QString PageText(QPdfDocument& document, int page) {
  return Normalised(document.getAllText(page).text());
}

// The font descriptors of the file and how many of them carry their font program.
struct EmbeddedFonts {
  int descriptors = 0;
  int programs = 0;
};
inline EmbeddedFonts CountEmbeddedFonts(const std::filesystem::path& pdf) {
  const std::string bytes = ReadBytes(pdf);
  auto count = [&](const std::string& key) {
    int n = 0;
    for (auto at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1))
      ++n;
    return n;
  };
  return {count("/Type /FontDescriptor"), count("/FontFile")};
}

}  // namespace kolvane::test
