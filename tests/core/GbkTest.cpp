#include "core/Gbk.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace kolvane {
namespace {

TEST(Gbk, RoundTripsChineseAndMarks) {
  // "泡沫因子" and the memo marks as code page 936 bytes.
  const std::string gbk = "\xC5\xDD\xC4\xAD\xD2\xF2\xD7\xD3\xA1\xF7\xA1\xF8";
  EXPECT_EQ(GbkToUtf8(gbk), "泡沫因子△▲");
  EXPECT_EQ(Utf8ToGbk("泡沫因子△▲"), gbk);
  EXPECT_EQ(Utf8ToGbk("plain ASCII=1"), "plain ASCII=1");
}

TEST(Gbk, BadBytesAreErrorsNotCrashes) {
  EXPECT_THROW(GbkToUtf8("ab\xC5"), EConvertError);            // ends inside a character
  EXPECT_THROW(GbkToUtf8("\xFF\xFF\xFF"), EConvertError);      // no such character
  EXPECT_THROW(Utf8ToGbk("\xF0\x9F\x98\x80"), EConvertError);  // an emoji has no GBK code
  EXPECT_THROW(Utf8ToGbk("\xC3"), EConvertError);              // broken UTF-8
  try {
    GbkToUtf8("ok\xFF\xFF");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("byte 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kolvane
