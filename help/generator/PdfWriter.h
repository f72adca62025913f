#pragma once
// Draws laid-out pages into a PDF with cairo: the title page, the text, page numbers, heading
// destinations and the outline (a chapter at the top level, its topics below it).
#include <cairo.h>

#include <string>
#include <vector>

#include "help/generator/Layout.h"
#include "help/generator/Typesetter.h"

namespace kolvane::manual {

class PdfWriter {
 public:
  PdfWriter(const PageGeometry& page, const Typesetter& ts);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void TitlePage(const std::string& title);
  void Pages(const std::vector<Unit>& units, const std::vector<Page>& pages);
  // The complete file; throws when cairo could not write it.
  std::string Finish();

 private:
  void Draw(const Unit& u, double y);
  void DrawHeading(const Unit& u, double x, double y);
  void DrawLine(const Unit& u, double x, double y);
  void DrawCode(const Unit& u, double x, double y);
  void DrawRow(const Unit& u, double x, double y);
  void DrawTocEntry(const Unit& u, double x, double y);
  void DrawFigure(const Unit& u, double x, double y);
  void EndPage();

  PageGeometry page_;
  const Typesetter& ts_;
  std::string bytes_;  // cairo writes the file here
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int pageNumber_ = 0;
  int chapterOutline_ = 0;
};

}  // namespace kolvane::manual
