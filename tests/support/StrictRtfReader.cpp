#include "tests/support/StrictRtfReader.h"

#include <cctype>
#include <stdexcept>

#include "core/Gbk.h"

namespace kolvane::test {

namespace {

std::string Utf8(char32_t cp) {
  std::string u8;
  if (cp < 0x80) {
    u8 = static_cast<char>(cp);
  } else if (cp < 0x800) {
    u8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  } else if (cp < 0x10000) {
    u8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
  } else {
    u8 = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return u8;
}

class StrictRtfReader {
 public:
  explicit StrictRtfReader(std::string_view rtf) : s_(rtf) {}

  RtfDocument Read() {
    for (char c : s_) {
      if (static_cast<unsigned char>(c) >= 0x80) Fail("8-bit byte in RTF");
    }
    Expect("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset");
    doc_.fontCharset = Number();
    Expect(" ");
    std::string name;
    while (Peek() != ';')
      name += TextByte();
    doc_.fontName = GbkToUtf8(name);
    Expect(";}}");
    while (pos_ < s_.size() && s_[pos_] != '}') {
      char c = s_[pos_];
      if (c == '\r' || c == '\n') {
        ++pos_;
      } else if (c == '{') {
        Fail("nested group in the body");
      } else if (c == '\\' && pos_ + 1 < s_.size() &&
                 std::isalpha(static_cast<unsigned char>(s_[pos_ + 1]))) {
        ControlWord();
      } else {
        // Readers take a double-byte character whole only when both bytes are \'xx.
        if (expectTrail_ && s_.substr(pos_, 2) != "\\'") Fail("trail byte not written as \\'xx");
        char byte = TextByte();
        expectTrail_ = !expectTrail_ && static_cast<unsigned char>(byte) >= 0x81;
        AddText(byte);
      }
    }
    Expect("}");
    while (pos_ < s_.size() && (s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
    if (pos_ != s_.size()) Fail("text after the document");
    if (!pendingGbk_.empty() || !utf16_.empty()) Fail("text after the last \\par");
    return doc_;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at " + std::to_string(pos_));
  }
  char Peek() {
    if (pos_ >= s_.size()) Fail("unexpected end");
    return s_[pos_];
  }
  void Expect(std::string_view what) {
    if (s_.substr(pos_, what.size()) != what) Fail("expected " + std::string(what));
    pos_ += what.size();
  }
  int Number() {
    size_t start = pos_;
    if (Peek() == '-') ++pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])))
      ++pos_;
    if (pos_ == start) Fail("number expected");
    return std::stoi(std::string(s_.substr(start, pos_ - start)));
  }
  // One byte of text: a plain character, an escaped \ { }, or \'xx.
  char TextByte() {
    char c = Peek();
    if (c == '{' || c == '}') Fail("unescaped brace");
    ++pos_;
    if (c != '\\') return c;
    char e = Peek();
    ++pos_;
    if (e == '\\' || e == '{' || e == '}') return e;
    if (e != '\'') Fail("unknown control symbol");
    std::string hex(s_.substr(pos_, 2));
    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
      Fail("bad \\'xx");
    }
    pos_ += 2;
    return static_cast<char>(std::stoi(hex, nullptr, 16));
  }
  void ControlWord() {
    if (expectTrail_) Fail("control word inside a double-byte character");
    ++pos_;
    std::string word;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_])))
      word += s_[pos_++];
    bool hasArg =
        pos_ < s_.size() && (s_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(s_[pos_])));
    int arg = hasArg ? Number() : 0;
    if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    if (word == "fs" && hasArg) {
      FlushText();
      halfPoints_ = arg;
    } else if (word == "b") {
      FlushText();
      bold_ = !hasArg || arg != 0;
    } else if (word == "par" && !hasArg) {
      FlushText();
      line_.markHalfPoints = halfPoints_;
      line_.markBold = bold_;
      doc_.lines.push_back(line_);
      line_ = {};
    } else if (word == "tab" && !hasArg) {
      AddText('\t');
    } else if (word == "u" && hasArg) {
      FlushGbk();
      utf16_.push_back(static_cast<char16_t>(static_cast<unsigned short>(arg)));
      if (Peek() != '?') Fail("\\u without its \"?\"");
      ++pos_;
      StartRun();
    } else if (((word == "f" || word == "af") && arg == 0) || word == "plain" || word == "pard" ||
               (word == "uc" && arg == 1) ||
               ((word == "loch" || word == "hich" || word == "dbch") && !hasArg)) {
      if (word == "plain") halfPoints_ = 24, bold_ = false;
    } else {
      Fail("unknown control word \\" + word);
    }
  }
  void StartRun() {
    if (line_.halfPoints < 0) {
      line_.halfPoints = halfPoints_;
      line_.bold = bold_;
    }
    if (line_.runs.empty() || line_.runs.back().halfPoints != halfPoints_ ||
        line_.runs.back().bold != bold_) {
      line_.runs.push_back({"", halfPoints_, bold_});
    }
  }
  void AddText(char byte) {
    FlushUtf16();
    StartRun();
    pendingGbk_ += byte;
  }
  void Append(const std::string& u8) {
    line_.text += u8;
    line_.runs.back().text += u8;
  }
  void FlushGbk() {
    if (pendingGbk_.empty()) return;
    Append(GbkToUtf8(pendingGbk_));
    pendingGbk_.clear();
  }
  void FlushUtf16() {
    for (size_t i = 0; i < utf16_.size(); ++i) {
      char32_t cp = utf16_[i];
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16_.size()) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16_[++i] - 0xDC00);
      }
      Append(Utf8(cp));
    }
    utf16_.clear();
  }
  void FlushText() {
    FlushGbk();
    FlushUtf16();
  }

  std::string_view s_;
  size_t pos_ = 0;
  RtfDocument doc_;
  RtfLine line_;
  std::string pendingGbk_;
  std::u16string utf16_;
  bool expectTrail_ = false;
  int halfPoints_ = 24;  // RTF's own default
  bool bold_ = false;
};

}  // namespace

RtfDocument ReadStrictRtf(std::string_view rtf) {
  return StrictRtfReader(rtf).Read();
}

}  // namespace kolvane::test
