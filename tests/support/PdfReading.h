#pragma once
// Reads a PDF back with QtPdf, independently of the generator: its bookmarks and its text.
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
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

// The first bookmark, depth first in outline order, titled exactly so; invalid when none is.
inline QModelIndex FindBookmark(const QAbstractItemModel& model, const std::string& title,
                                const QModelIndex& parent = {}) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (index.data(int(QPdfBookmarkModel::Role::Title)).toString().toStdString() == title)
      return index;
    if (const QModelIndex inner = FindBookmark(model, title, index); inner.isValid()) return inner;
  }
  return {};
}

inline std::vector<PdfBookmark> Bookmarks(QPdfDocument& document) {
  QPdfBookmarkModel model(nullptr);
  model.setDocument(&document);
  return Bookmarks(model);
}

// A glyph that CJK fonts share between a character and a radical may be extracted as the
// radical: the Kangxi radicals, which compatibility normalisation maps back, and the simplified
// radicals of the supplement, which it does not.
inline QString CharactersForRadicals(const QString& text) {
  static const std::pair<char16_t, char16_t> kSimplified[] = {
      {0x2EB0, 0x7E9F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D},
      {0x2ECB, 0x8F66}, {0x2ED0, 0x9485}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED9, 0x97E6},
      {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C},
      {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4},
      {0x2EEC, 0x9F50}, {0x2EEE, 0x9F7F}, {0x2EF0, 0x9F99}, {0x2EF3, 0x9F9F},
  };
  QString out = text.normalized(QString::NormalizationForm_KC);
  for (const auto& [radical, character] : kSimplified)
    out.replace(QChar(radical), QChar(character));
  return out;
}

// Extracted text comes with breaks between glyphs and some CJK characters as radicals; without
// whitespace and with the characters for the radicals it compares with the source.
inline QString Normalised(const QString& text) {
  static const QRegularExpression kSpace("\\s");
  return CharactersForRadicals(text).remove(kSpace);
}
inline QString Normalised(const std::string& text) {
  return Normalised(QString::fromStdString(text));
}

inline QString PageText(QPdfDocument& document, int page) {
  return Normalised(document.getAllText(page).text());
}

// Where a page shows a heading's text, in points from the page's top left corner: of the lines
// that hold the text alone, the one set in the largest type (a heading's words may stand in the
// body text and in a longer heading too). Empty when the page's text layer has no such line.
inline std::optional<QRectF> HeadingBox(QPdfDocument& document, int page,
                                        const std::string& heading) {
  // Compatibility normalisation maps a Kangxi radical to one character, so positions hold.
  auto normal = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
  const QString text = normal(document.getAllText(page).text());
  const QString wanted = normal(QString::fromStdString(heading).trimmed());
  const int length = int(wanted.size());
  std::optional<QRectF> tallest;
  auto lineBreak = [&](qsizetype i) { return text[i] == u'\n' || text[i] == u'\r'; };
  for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
    const qsizetype end = at + wanted.size();
    if ((at > 0 && !lineBreak(at - 1)) || (end < text.size() && !lineBreak(end))) continue;
    // The page's text has line breaks that its character indices do not count: the match is
    // found again at or before its place in the text.
    for (int index = int(at); index >= 0 && index >= int(at) - 400; --index) {
      const QPdfSelection found = document.getSelectionAtIndex(page, index, length);
      if (normal(found.text()) != wanted) continue;
      if (!tallest || found.boundingRectangle().height() > tallest->height())
        tallest = found.boundingRectangle();
      break;
    }
  }
  return tallest;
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
