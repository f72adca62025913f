#pragma once
// Code page 936 at the file edges: every text on disk is GBK, every text in memory UTF-8.
#include <string>
#include <string_view>

namespace kolvane {

// Raise EConvertError naming the offset of the first byte that cannot be converted.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace kolvane
