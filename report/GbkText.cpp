#include "report/GbkText.h"

#include "core/Errors.h"
#include "core/Gbk.h"

namespace kolvane::report {

size_t Utf8CharLength(std::string_view s, size_t pos) {
  auto lead = static_cast<unsigned char>(s[pos]);
  size_t n = lead < 0x80             ? 1
             : (lead & 0xE0) == 0xC0 ? 2
             : (lead & 0xF0) == 0xE0 ? 3
             : (lead & 0xF8) == 0xF0 ? 4
                                     : 1;
  if (pos + n > s.size()) return 1;
  for (size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

std::optional<char32_t> DecodeUtf8(std::string_view ch) {
  if (ch.empty()) return std::nullopt;
  auto lead = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return lead < 0x80 ? std::optional<char32_t>(lead) : std::nullopt;
  char32_t cp = lead & (0x7F >> ch.size());
  for (size_t i = 1; i < ch.size(); ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
  return cp;
}

std::optional<std::string> CharToGbk(std::string_view ch) {
  if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return std::string(ch);
  try {
    return Utf8ToGbk(ch);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace kolvane::report
