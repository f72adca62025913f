#include "ui/ProjectArgument.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/Numbers.h"

namespace kolvane::ui {

namespace {

constexpr std::size_t kMaxChars = 2048;

bool IsTryExtension(const std::string& arg) {
  const std::size_t dot = arg.rfind('.');
  return dot != std::string::npos && SameText(std::string_view(arg).substr(dot), ".try");
}

// Counts UTF-8 characters, not bytes, so a multibyte name is never cut mid-character.
std::string LeftChars(const std::string& s, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return s.substr(0, i);
    ++chars;
  }
  return s;
}

}  // namespace

std::string ProjectArgument(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  std::string arg = args.front();
  if (!IsTryExtension(arg)) return {};
  if (arg.front() == '-') {
    arg.erase(0, 1);
  } else if (arg.front() == '/') {
    // On Linux an absolute path starts with "/": only a name that is no real path is a switch.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(arg), ec)) arg.erase(0, 1);
  }
  return LeftChars(arg, kMaxChars);
}

}  // namespace kolvane::ui
