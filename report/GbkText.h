#pragma once
// Character by character over UTF-8 text, for measuring and escaping in code page 936.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane::report {

// Byte length of the UTF-8 character starting at s[pos]: 1 for ASCII and for a broken sequence,
// so a walk always moves on.
size_t Utf8CharLength(std::string_view s, size_t pos);

// The code point of a well-formed character of that length, or nothing.
std::optional<char32_t> DecodeUtf8(std::string_view ch);

// The GBK bytes of one character, or nothing when GBK has none.
std::optional<std::string> CharToGbk(std::string_view ch);

}  // namespace kolvane::report
