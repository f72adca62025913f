#include "core/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "core/Errors.h"

namespace kolvane {

namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::string Convert(std::string_view in, const char* to, const char* from, const char* what) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw EConvertError(std::string("No converter from ") + from + " to " + to);
  }
  std::unique_ptr<void, IconvCloser> guard(cd);
  std::string out;
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    size_t offset = in.size() - srcLeft;
    throw EConvertError(std::string(what) + " at byte " + std::to_string(offset) +
                        (errno == EINVAL ? " (text ends inside a character)" : ""));
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  return Convert(gbk, "UTF-8", "GBK", "Text is not valid code page 936 (GBK)");
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert(utf8, "GBK", "UTF-8", "Text cannot be written in code page 936 (GBK)");
}

}  // namespace kolvane
