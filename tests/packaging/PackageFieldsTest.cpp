// What the Debian package's control file and the AppStream metainfo say about the package, read
// from what the build configured for cpack (CPackConfig.cmake) and from the configured metainfo.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "core/BuildInfo.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

// Build directory fixed at compile time; each test below reads CPackConfig.cmake or the configured
// metainfo from under it.
const fs::path kBuild = KOLVANE_BUILD_DIR;

// The set(NAME "VALUE") lines of a CPack configuration file.
std::map<std::string, std::string> CPackVariables() {
  // Matches whole lines only: a CPACK_ name of capitals and underscores, then a quoted value in
  // which a backslash escapes the next character, so set(CPACK_X "a\"b") yields a\"b with the
  // escape kept. Unquoted values, trailing comments or other commands are not read.
  static const std::regex kSet(R"re(^set\((CPACK_[A-Z_]+) "((?:[^"\\]|\\.)*)"\)$)re");
  std::map<std::string, std::string> variables;
  const std::string text = test::ReadBytes(kBuild / "CPackConfig.cmake");
  std::size_t start = 0;
  // Lines are cut at '\n' by hand so regex_match sees one line at a time; a last line without a
  // newline ends at text.size(), and a line still holding a '\r' does not match.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::smatch m;
    const std::string line = text.substr(start, end - start);
    // A name set twice keeps its last value, since operator[] overwrites.
    if (std::regex_match(line, m, kSet)) variables[m[1]] = m[2];
    start = end + 1;
  }
  return variables;
}

// The text of the metainfo's untranslated top-level text elements (the homepage url as
// "url:homepage"), by element name.
std::map<std::string, std::string> MetainfoElements(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  // A file that cannot be opened gives an empty map, so the comparisons in the test fail against
  // empty strings rather than stopping it.
  if (!in.open(QIODevice::ReadOnly)) return {};
  std::map<std::string, std::string> elements;
  QXmlStreamReader xml(&in);
  // Steps into the root; the loop below then sees only its direct children, because every child it
  // does not keep is skipped whole.
  if (!xml.readNextStartElement()) return {};  // the component
  while (xml.readNextStartElement()) {
    const std::string name = xml.name().toString().toStdString();
    // Translated copies carry xml:lang and are skipped, so only the untranslated text is kept.
    if (xml.attributes().hasAttribute("xml:lang") ||
        (name != "developer_name" && name != "update_contact" && name != "url")) {
      xml.skipCurrentElement();
      continue;
    }
    // A url of type homepage goes under "url:homepage"; any other url goes under "url", a later
    // one replacing an earlier.
    const bool homepage = xml.attributes().value("type") == u"homepage";
    elements[homepage ? "url:homepage" : name] = xml.readElementText().toStdString();
  }
  // A parse error fails the test, but the elements read before it are still returned.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return elements;
}

// "https://www.kolvane.example/x" -> "kolvane.example".
std::string HomepageDomain(const std::string& url) {
  static const std::regex kHost(R"(^https?://(?:www\.)?([^/:]+).*$)");
  std::smatch m;
  return std::regex_match(url, m, kHost) ? std::string(m[1]) : std::string();
}

TEST(PackageFields, ControlFieldsNameThePackageItsMaintainersAndItsHome) {
  const auto cpack = CPackVariables();
  // Stops here so the lookups below never run on an empty map.
  ASSERT_FALSE(cpack.empty()) << "no CPackConfig.cmake in " << kBuild;
  const struct {
    const char* variable;
    const char* control;
    std::string expected;
  } fields[] = {
      {"CPACK_PACKAGE_NAME", "Package", "kolvane"},
      {"CPACK_PACKAGE_VERSION", "Version", kVersion},
      {"CPACK_DEBIAN_PACKAGE_SECTION", "Section", "science"},
      {"CPACK_DEBIAN_PACKAGE_PRIORITY", "Priority", "optional"},
      {"CPACK_DEBIAN_PACKAGE_HOMEPAGE", "Homepage", "https://kolvane.example"},
      {"CPACK_DEBIAN_PACKAGE_MAINTAINER", "Maintainer",
       "Kolvane maintainers <maintainers@kolvane.example>"},
  };
  // ASSERT_NE ends the test at the first variable that is absent; a wrong value is reported under
  // its control-file field name.
  for (const auto& f : fields) {
    const auto it = cpack.find(f.variable);
    ASSERT_NE(it, cpack.end()) << f.variable;
    EXPECT_EQ(it->second, f.expected) << f.control;
  }
  // cpack falls back to the contact where the maintainer is not set; the two are one.
  EXPECT_EQ(cpack.at("CPACK_PACKAGE_CONTACT"), cpack.at("CPACK_DEBIAN_PACKAGE_MAINTAINER"));
  // at() throws std::out_of_range when a variable is absent, which gtest reports as a failure of
  // this test.
  EXPECT_NE(cpack.at("CPACK_DEBIAN_PACKAGE_DEPENDS").find("fonts-noto-cjk"), std::string::npos);
}

TEST(PackageFields, TheMaintainerIsAPlainAddressAtTheProjectsHome) {
  const auto cpack = CPackVariables();
  ASSERT_TRUE(cpack.contains("CPACK_DEBIAN_PACKAGE_MAINTAINER"));
  // Debian's form: a name, then the address in angle brackets.
  static const std::regex kMaintainer(R"(^([^<>@]+[^<>@ ]) <([a-z0-9.-]+)@([a-z0-9.-]+)>$)");
  std::smatch m;
  const std::string maintainer = cpack.at("CPACK_DEBIAN_PACKAGE_MAINTAINER");
  ASSERT_TRUE(std::regex_match(maintainer, m, kMaintainer)) << maintainer;
  const std::string local = m[2], domain = m[3];
  // Rejects a local part such as one meant for no replies.
  EXPECT_EQ(local.find("reply"), std::string::npos) << "an address nobody reads: " << maintainer;
  EXPECT_EQ(domain, HomepageDomain(cpack.at("CPACK_DEBIAN_PACKAGE_HOMEPAGE"))) << maintainer;
}

TEST(PackageFields, TheMetainfoNamesTheSameMaintainersAndHome) {
  const fs::path metainfo = kBuild / "packaging" / "org.kolvane.Kolvane.metainfo.xml";
  if (!fs::exists(metainfo)) GTEST_SKIP() << "built without the window, so without its metainfo";
  auto cpack = CPackVariables();
  auto elements = MetainfoElements(metainfo);
  // operator[] inserts an empty string for an element that is absent, so a missing element shows
  // as a mismatch rather than an exception.
  EXPECT_EQ(elements["developer_name"] + " <" + elements["update_contact"] + ">",
            cpack["CPACK_DEBIAN_PACKAGE_MAINTAINER"]);
  EXPECT_EQ(elements["url:homepage"], cpack["CPACK_DEBIAN_PACKAGE_HOMEPAGE"]);
}

}  // namespace
}  // namespace kolvane
