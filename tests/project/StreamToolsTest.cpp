#include "project/StreamTools.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

using test::ReadBytes;
using test::ScratchDir;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what ReadLine returns until the end
};

TEST(StreamTools, ReadLineSplitsOnlyAtCarriageReturnLineFeed) {
  const LineCase cases[] = {
      {"two lines", "a\r\nb\r\n", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"lone carriage return stays", "a\rb\r\n", {"a\rb"}},
      {"lone line feed stays", "a\nb\r\n", {"a\nb"}},
      {"line feed before carriage return", "a\n\rb\r\n", {"a\n\rb"}},
      {"carriage return before the pair", "a\r\r\nb", {"a\r", "b"}},
      {"carriage return at the end", "a\r", {"a\r"}},
      {"Chinese in GBK", "\xCA\xBE\xC0\xFD\r\n", {"\xCA\xBE\xC0\xFD"}},
  };
  for (const LineCase& c : cases) {
    ByteStream s{c.bytes, 0};
    std::vector<std::string> got;
    while (s.pos < s.bytes.size())
      got.push_back(ReadLine(s));
    EXPECT_EQ(got, c.lines) << c.name;
    EXPECT_EQ(s.pos, c.bytes.size()) << c.name;
    EXPECT_EQ(ReadLine(s), "") << c.name << ": at the end";
    EXPECT_EQ(s.pos, c.bytes.size()) << c.name;
  }
}

TEST(StreamTools, SkipLinePassesOnePairOrGoesToTheEnd) {
  ByteStream s{"skip me\rstill\r\nnext\r\nrest", 0};
  SkipLine(s);
  EXPECT_EQ(ReadLine(s), "next");
  SkipLine(s);
  EXPECT_EQ(s.pos, s.bytes.size());
  SkipLine(s);
  EXPECT_EQ(s.pos, s.bytes.size());
}

TEST(StreamTools, WritesLinesAtThePosition) {
  ByteStream s;
  WriteLine(s, "head");
  WriteNewLine(s);
  WriteLine(s, "");
  EXPECT_EQ(s.bytes, "head\r\n\r\n\r\n");
  EXPECT_EQ(s.pos, s.bytes.size());
  // Like a file: bytes at the position are written over, not pushed on.
  s.pos = 0;
  WriteLine(s, "HE");
  EXPECT_EQ(s.bytes, "HE\r\n\r\n\r\n\r\n");
}

std::string LengthField(std::int32_t n) {
  auto u = static_cast<std::uint32_t>(n);
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

// A zlib stream of `text` at level 9, without the length field.
std::string Deflated(const std::string& text) {
  return CompressToBytes(text).substr(4);
}

TEST(StreamTools, ContainerIsLittleEndianLengthThenOneZlibStreamAtLevelNine) {
  std::string text(300, 'x');
  text += "\xCA\xBE\xC0\xFD\r\n";
  std::string packed = CompressToBytes(text);
  ASSERT_GT(packed.size(), 6u);
  EXPECT_EQ(packed.substr(0, 4), LengthField(306));
  EXPECT_EQ(static_cast<unsigned char>(packed[4]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(packed[5]), 0xDA);
  // Any zlib reader gets the text back from what follows the length.
  std::string out(text.size(), '\0');
  uLongf outSize = out.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                       reinterpret_cast<const Bytef*>(packed.data() + 4), packed.size() - 4),
            Z_OK);
  EXPECT_EQ(out, text);

  ByteStream back = DecompressFromBytes(packed);
  EXPECT_EQ(back.bytes, text);
  EXPECT_EQ(back.pos, 0u);
}

TEST(StreamTools, EmptyTextRoundTrips) {
  std::string packed = CompressToBytes("");
  EXPECT_EQ(packed.substr(0, 4), LengthField(0));
  EXPECT_EQ(DecompressFromBytes(packed).bytes, "");
}

TEST(StreamTools, StreamShorterOrLongerThanItsStoredLength) {
  const std::string text = "0123456789";
  // Ends early: what the stream holds.
  EXPECT_EQ(DecompressFromBytes(LengthField(500) + Deflated(text)).bytes, text);
  // Holds more: the stored length of it.
  EXPECT_EQ(DecompressFromBytes(LengthField(4) + Deflated(text)).bytes, "0123");
  EXPECT_EQ(DecompressFromBytes(LengthField(0) + Deflated(text)).bytes, "");
  // Bytes after the stream are not the container's business.
  EXPECT_EQ(DecompressFromBytes(CompressToBytes(text) + "trailing").bytes, text);
}

struct DamagedCase {
  const char* name;
  std::string container;
  const char* message;  // part of the error text
};

TEST(StreamTools, DamagedContainersAreRefusedWithAClearError) {
  const std::string text(2000, 'q');
  const std::string good = CompressToBytes(text + "0123456789abcdef");
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
  std::string badCheck = good;
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
  const DamagedCase cases[] = {
      {"nothing", "", "length field"},
      {"three bytes", "\x05\x00\x00", "length field"},
      {"length only", LengthField(10), "cut short"},
      {"negative length", LengthField(-1) + Deflated(text), "negative"},
      {"most negative length", LengthField(INT32_MIN) + Deflated(text), "negative"},
      {"huge length", LengthField(INT32_MAX) + Deflated(text), "64 MiB"},
      {"just over 64 MiB", LengthField((64 << 20) + 1) + Deflated(text), "64 MiB"},
      {"cut in half", good.substr(0, good.size() / 2), "cut short"},
      {"check sum cut off", good.substr(0, good.size() - 4), "cut short"},
      {"flipped byte", flipped, "Damaged"},
      {"wrong check sum", badCheck, "corrupt"},
      {"no zlib header", LengthField(5) + "hello world", "corrupt"},
      {"raw deflate without header", LengthField(5) + std::string("\xCB\x48\xCD\xC9\xC9\x07\x00"),
       "corrupt"},
  };
  for (const DamagedCase& c : cases) {
    try {
      DecompressFromBytes(c.container);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFormFileError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Damaged"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
    }
  }
}

TEST(StreamTools, LengthAtTheLimitIsAccepted) {
  EXPECT_EQ(DecompressFromBytes(LengthField(64 << 20) + Deflated("abc")).bytes, "abc");
}

TEST(StreamTools, CompressToFileAndBack) {
  ScratchDir dir;
  ByteStream memory{"line one\r\n\xCA\xBE\r\n", 7};
  CompressToFile(memory, dir / "a.try");
  EXPECT_EQ(ReadBytes(dir / "a.try"), CompressToBytes(memory.bytes));
  ByteStream back = DecompressFromFile(dir / "a.try");
  EXPECT_EQ(back.bytes, memory.bytes);
  EXPECT_EQ(back.pos, 0u);
  // Written whole or not at all: no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / ""),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_THROW(DecompressFromFile(dir / "missing.try"), EFileError);
}

}  // namespace
}  // namespace kolvane
