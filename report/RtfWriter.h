#pragma once
// The report as a rich-text document: code page 936, one font (宋体), sizes and bold kept.
#include <filesystem>
#include <string>

#include "report/Report.h"

namespace kolvane::report {

// The RTF bytes (7-bit: every GBK byte at or above 0x80 is written as \'xx). A character GBK
// cannot hold is written as \uN with "?" for readers without Unicode.
std::string ToRtf(const Report& report);

// Writes ToRtf atomically; EFileError when the file cannot be written.
void WriteRtf(const Report& report, const std::filesystem::path& file);

}  // namespace kolvane::report
