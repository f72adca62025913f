#include "help/generator/Manual.h"

#include <map>

#include "core/FileIO.h"
#include "help/generator/Contents.h"
#include "help/generator/Layout.h"
#include "help/generator/ManualSource.h"
#include "help/generator/PdfWriter.h"
#include "help/generator/Typesetter.h"

namespace kolvane::manual {

void WriteManual(const std::filesystem::path& sourceDir, const std::filesystem::path& output,
                 const FigureOptions& figures) {
  const std::vector<Block> blocks = ReadManual(sourceDir);
  const std::vector<Bookmark> marks = Bookmarks(blocks);
  CheckFigures(blocks);
  const Typesetter ts;
  const PageGeometry page;

  // The body first: the contents need its page numbers, and its own length does not depend on
  // them (the numbers have a column of their own).
  const std::vector<Unit> body = BodyUnits(blocks, marks, ts, page, figures);
  const std::vector<Page> bodyPages = Paginate(body, page.TextHeight());
  std::vector<Unit> toc = TocUnits(marks, ts, page);
  const std::vector<Page> tocPages = Paginate(toc, page.TextHeight());

  std::map<std::string, int> pageOfDest;
  for (std::size_t p = 0; p < bodyPages.size(); ++p) {
    for (const Placed& placed : bodyPages[p]) {
      const Unit& u = body[placed.unit];
      // The title page, then the contents, then the body; numbered from 1.
      if (u.kind == UnitKind::Heading && !u.dest.empty())
        pageOfDest.emplace(u.dest, static_cast<int>(1 + tocPages.size() + p + 1));
    }
  }
  for (Unit& u : toc) {
    if (u.kind == UnitKind::TocEntry) u.pageText = std::to_string(pageOfDest.at(u.dest));
  }

  PdfWriter writer(page, ts);
  writer.TitlePage(kManualTitle);
  writer.Pages(toc, tocPages);
  writer.Pages(body, bodyPages);
  WriteFileReplacing(output, writer.Finish(), "manual");
}

}  // namespace kolvane::manual
