// The saved report opened by LibreOffice: converted headless to flat ODF, its paragraphs must
// give back the report's text, set in 宋体 (Latin and Chinese alike) at each run's size and
// weight. Skipped where LibreOffice is not installed; the test command installs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "report/RtfWriter.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/ReportPrinting.h"
#include "tests/support/TestFiles.h"

namespace kolvane::report {
namespace {

// Splits PATH on ':' and returns the first directory entry that holds the program, or an empty
// path when PATH is unset or nothing matches. Empty segments (a leading, trailing or doubled
// colon) are skipped, not read as the current directory. The loop runs while start <= size so the
// segment after the last colon is still checked; start = end + 1 then passes size and ends it.
std::filesystem::path FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (end > start && std::filesystem::exists(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// Matches the space, the name and `="`, so "style:font-name" cannot hit "style:font-name-asian". A
// missing attribute and an empty one both give "".
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  at += key.size();
  return tag.substr(at, tag.find('"', at) - at);
}

// Makes one left-to-right pass, so each entity is replaced once: "&amp;lt;" gives "&lt;", not "<".
// Numeric character references are left as they are.
std::string Unescaped(const std::string& xml) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  std::string out;
  for (size_t i = 0; i < xml.size();) {
    bool replaced = false;
    for (const auto& [entity, text] : kEntities) {
      if (xml.compare(i, std::string(entity).size(), entity) == 0) {
        out += text;
        i += std::string(entity).size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += xml[i++];
  }
  return out;
}

// What the flat ODF file says of one paragraph: its runs with the properties of their style.
struct OdfRun {
  std::string text;
  std::string style;
};

struct OdfDocument {
  // Family names are kept with their surrounding single quotes stripped, e.g. 'Foo Bar' becomes
  // Foo Bar.
  std::map<std::string, std::string> fontFamilies;    // font-face name -> family
  std::map<std::string, std::string> textProperties;  // style name -> its text-properties tag
  // One entry per body paragraph, in order. A paragraph with no text has an empty run list, which
  // still counts toward the paragraph total.
  std::vector<std::vector<OdfRun>> paragraphs;
};

// Enough of flat ODF for what LibreOffice writes of a plain document: font faces, automatic
// text styles and the paragraphs of the body with their spans.
OdfDocument ReadFlatOdf(const std::string& xml) {
  OdfDocument doc;
  for (size_t at = xml.find("<style:font-face "); at != std::string::npos;
       at = xml.find("<style:font-face ", at + 1)) {
    const std::string tag = xml.substr(at, xml.find('>', at) - at);
    std::string family = Unescaped(Attribute(tag, "svg:font-family"));
    if (family.size() >= 2 && family.front() == '\'') family = family.substr(1, family.size() - 2);
    doc.fontFamilies[Attribute(tag, "style:name")] = family;
  }
  // A style's text-properties are taken only when they come before that style's closing tag, so
  // one style cannot borrow the properties of the next.
  for (size_t at = xml.find("<style:style "); at != std::string::npos;
       at = xml.find("<style:style ", at + 1)) {
    const std::string tag = xml.substr(at, xml.find('>', at) - at);
    const size_t end = xml.find("</style:style>", at);
    const size_t props = xml.find("<style:text-properties ", at);
    if (props != std::string::npos && props < end)
      doc.textProperties[Attribute(tag, "style:name")] =
          xml.substr(props, xml.find('>', props) - props);
  }
  const std::string kThinSpace = "\u2006";  // LibreOffice writes one before each blank of a run
  size_t at = xml.find("<office:text");
  const size_t bodyEnd = xml.find("</office:text>");
  // Only paragraphs between <office:text> and its closing tag are read, so paragraphs in headers
  // or styles are not counted.
  while ((at = xml.find("<text:p", at)) != std::string::npos && at < bodyEnd) {
    const size_t tagEnd = xml.find('>', at);
    const std::string tag = xml.substr(at, tagEnd - at);
    // tag[7] is the character just after "<text:p". Anything other than a space or '/' means a
    // longer element name, which is not a paragraph.
    if (tag.size() > 7 && tag[7] != ' ' && tag[7] != '/') {  // <text:page-…> and the like
      at = tagEnd;
      continue;
    }
    std::vector<OdfRun> runs;
    // A stack of style names: the paragraph's own style at the bottom, one more for each open
    // span. add() starts a new run only when the innermost style changes, so neighbouring text in
    // the same style joins one run.
    std::vector<std::string> styles = {Attribute(tag, "text:style-name")};
    auto add = [&](const std::string& text) {
      if (runs.empty() || runs.back().style != styles.back()) runs.push_back({"", styles.back()});
      runs.back().text += text;
    };
    if (tag.back() == '/') {
      doc.paragraphs.push_back(runs);
      at = tagEnd;
      continue;
    }
    const size_t end = xml.find("</text:p>", tagEnd);
    for (size_t i = tagEnd + 1; i < end;) {
      if (xml[i] != '<') {
        // Text runs up to the next tag, or up to the paragraph's end if that comes first.
        size_t next = std::min(xml.find('<', i), end);
        std::string text = Unescaped(xml.substr(i, next - i));
        for (size_t t; (t = text.find(kThinSpace)) != std::string::npos;)
          text.erase(t, kThinSpace.size());
        add(text);
        i = next;
        continue;
      }
      const size_t close = xml.find('>', i);
      const std::string inner = xml.substr(i, close - i + 1);
      if (inner.starts_with("<text:span"))
        styles.push_back(Attribute(inner, "text:style-name"));
      else if (inner.starts_with("</text:span") && styles.size() > 1)
        styles.pop_back();
      else if (inner.starts_with("<text:s ") || inner.starts_with("<text:s/")) {
        // <text:s text:c="3"/> stands for three blanks; without text:c it stands for one.
        const std::string count = Attribute(inner, "text:c");
        add(std::string(count.empty() ? 1 : std::stoul(count), ' '));
      } else if (inner.starts_with("<text:tab"))
        add("\t");
      i = close + 1;
    }
    doc.paragraphs.push_back(runs);
    at = end;
  }
  return doc;
}

// Writes the size the way it appears in fo:font-size. For example, 21 gives "10" plus ".5", which
// is "10.5pt", and 22 gives "11pt".
std::string Points(int halfPoints) {
  std::string pt = std::to_string(halfPoints / 2);
  if (halfPoints % 2) pt += ".5";
  return pt + "pt";
}

TEST(RtfLibreOffice, OpensTheReportWithItsTextFontSizesAndBold) {
  const std::filesystem::path soffice = FindOnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";

  test::EngineCase c;
  c.EnterSieveCase();
  c.Pass();
  c.Pass();
  Report report = BuildReport(c.form, c.env.status);
  // A line the user edited into two formats.
  report.push_back({"注: ", 22, true, false});
  report.push_back({"已复核 {a\\b}"});
  test::ScratchDir dir;
  WriteRtf(report, dir / "T1_R.doc");
  // A private profile under the scratch directory means the conversion neither reads nor changes
  // the user's own LibreOffice profile. The converted file is named after the input, with the fodt
  // extension.
  const std::string command = soffice.string() + " -env:UserInstallation=file://" +
                              (dir / "profile").string() +
                              " --headless --convert-to fodt --outdir " + (dir / "out").string() +
                              " " + (dir / "T1_R.doc").string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status. WIFEXITED rules out a process killed by a signal before the
  // exit code is checked.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const OdfDocument doc = ReadFlatOdf(test::ReadBytes(dir / "out" / "T1_R.fodt"));

  // The report's lines as paragraphs of runs.
  std::vector<std::vector<ReportLine>> expected(1);
  // Each line whose paragraphEnd is set closes its group and opens a new one. The last such line
  // leaves an empty group, which is dropped below.
  for (const ReportLine& line : report) {
    expected.back().push_back(line);
    if (line.paragraphEnd) expected.emplace_back();
  }
  expected.pop_back();
  ASSERT_EQ(doc.paragraphs.size(), expected.size());
  for (size_t p = 0; p < expected.size(); ++p) {
    std::vector<ReportLine> got;
    for (const OdfRun& run : doc.paragraphs[p]) {
      auto props = doc.textProperties.find(run.style);
      ASSERT_NE(props, doc.textProperties.end()) << "paragraph " << p << " style " << run.style;
      const std::string& tag = props->second;
      EXPECT_EQ(doc.fontFamilies.at(Attribute(tag, "style:font-name")), "宋体") << p;
      EXPECT_EQ(doc.fontFamilies.at(Attribute(tag, "style:font-name-asian")), "宋体") << p;
      // Latin and Chinese text must be given the same size and the same weight.
      EXPECT_EQ(Attribute(tag, "fo:font-size"), Attribute(tag, "style:font-size-asian")) << p;
      EXPECT_EQ(Attribute(tag, "fo:font-weight"), Attribute(tag, "style:font-weight-asian")) << p;
      const std::string size = Attribute(tag, "fo:font-size");
      // For example, "10.5pt" reads as 10.5, which gives 21 half points. The round trip on the
      // next line fails for any size that is not a whole half point.
      const int halfPoints = static_cast<int>(std::stod(size) * 2 + 0.5);
      ASSERT_EQ(Points(halfPoints), size);
      got.push_back({run.text, halfPoints, Attribute(tag, "fo:font-weight") == "bold", false});
    }
    std::vector<ReportLine> want;
    for (ReportLine line : expected[p]) {
      line.paragraphEnd = false;
      // A line with no text gives no run in the converted document, so it is left out of what is
      // expected.
      if (!line.text.empty()) want.push_back(line);
    }
    EXPECT_EQ(got, want) << "paragraph " << p;
  }
}

}  // namespace
}  // namespace kolvane::report
