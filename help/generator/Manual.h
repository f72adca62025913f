#pragma once
// The whole run: the source folder read, laid out and written as the manual's PDF.
#include <filesystem>
#include <string>

#include "help/generator/Figures.h"

namespace kolvane::manual {

inline constexpr const char* kManualTitle = "科瓦塔板流体力学(Kolvane) 用户手册";

// Throws ManualError for a fault in the source; the output is replaced only by a complete file.
void WriteManual(const std::filesystem::path& sourceDir, const std::filesystem::path& output,
                 const FigureOptions& figures = {});

}  // namespace kolvane::manual
