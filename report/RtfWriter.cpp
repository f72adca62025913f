#include "report/RtfWriter.h"

#include <cstdio>

#include "core/FileIO.h"
#include "core/Gbk.h"
#include "report/GbkText.h"

namespace kolvane::report {

namespace {

void AppendHexByte(std::string& out, unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02x", b);
  out += buf;
}

// A double-byte character is escaped whole: its trail byte may be a backslash or a brace.
void AppendGbkBytes(std::string& out, std::string_view gbk) {
  bool wide = gbk.size() > 1 && static_cast<unsigned char>(gbk[0]) >= 0x80;
  for (char c : gbk) {
    auto b = static_cast<unsigned char>(c);
    if (wide || b >= 0x80 || b < 0x20) {
      AppendHexByte(out, b);
    } else {
      if (c == '\\' || c == '{' || c == '}') out += '\\';
      out += c;
    }
  }
}

// \uN takes a signed 16-bit number; characters past the first plane go as a surrogate pair.
void AppendUnicode(std::string& out, char32_t cp) {
  auto unit = [&out](unsigned u) {
    out += "\\u" + std::to_string(static_cast<int>(static_cast<short>(u))) + "?";
  };
  if (cp >= 0x10000) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

void AppendText(std::string& out, std::string_view utf8) {
  for (size_t pos = 0; pos < utf8.size();) {
    size_t n = Utf8CharLength(utf8, pos);
    std::string_view ch = utf8.substr(pos, n);
    pos += n;
    if (ch == "\t") {
      out += "\\tab ";
    } else if (auto gbk = CharToGbk(ch)) {
      AppendGbkBytes(out, *gbk);
    } else if (auto cp = DecodeUtf8(ch)) {
      AppendUnicode(out, *cp);
    } else {
      out += '?';  // broken UTF-8
    }
  }
}

}  // namespace

std::string ToRtf(const Report& report) {
  std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 ";
  for (char c : Utf8ToGbk("宋体"))
    AppendHexByte(out, static_cast<unsigned char>(c));
  // The associated fonts make readers set the Chinese text in 宋体 too, not only the Latin.
  out += ";}}\n\\uc1\\pard\\plain\\hich\\af0\\dbch\\af0\\loch\\f0\\fs" +
         std::to_string(kDefaultHalfPoints) + "\n";
  for (const ReportLine& line : report) {
    out += "\\fs" + std::to_string(line.halfPoints) + (line.bold ? "\\b " : "\\b0 ");
    AppendText(out, line.text);
    // The paragraph mark is in the default format, as the report control writes it.
    if (line.paragraphEnd) out += "\\fs" + std::to_string(kDefaultHalfPoints) + "\\b0\\par\n";
  }
  out += "}\n";
  return out;
}

void WriteRtf(const Report& report, const std::filesystem::path& file) {
  WriteFileReplacing(file, ToRtf(report), "report file");
}

}  // namespace kolvane::report
