#pragma once
// A strict reader of the report's RTF for tests: one outer group, a font table, \fsN \b \b0
// \par and the few other words a writer may use. Anything else throws, so a writer that drifts
// from what every reader takes fails its test.
#include <string>
#include <string_view>
#include <vector>

namespace kolvane::test {

struct RtfRun {
  std::string text;  // UTF-8
  int halfPoints = -1;
  bool bold = false;

  bool operator==(const RtfRun&) const = default;
};

struct RtfLine {
  std::string text;     // UTF-8, all runs
  int halfPoints = -1;  // at the first character; -1 when the line has none
  bool bold = false;
  std::vector<RtfRun> runs;  // a new run wherever the size or weight changes
  int markHalfPoints = -1;   // at the paragraph mark
  bool markBold = true;
};

struct RtfDocument {
  std::string fontName;  // UTF-8
  int fontCharset = -1;
  std::vector<RtfLine> lines;
};

// Throws std::runtime_error naming what it did not take and where.
RtfDocument ReadStrictRtf(std::string_view rtf);

}  // namespace kolvane::test
