#include "inspector/file_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrino {
namespace {

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutDoubleWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  PutWord(bytes, at, static_cast<std::uint16_t>(value));
  PutWord(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// A version block laid out as the resource compiler writes it: the header,
// the key in UTF-16 with its terminator (ending at byte 38), two bytes of
// padding, the 52-byte fixed part at byte 40, then a child block that only
// makes the block longer, as StringFileInfo does.
constexpr std::size_t kFixedAt = 40;

std::vector<std::uint8_t> VersionBlock(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                                       std::uint16_t revision) {
  std::vector<std::uint8_t> bytes(kFixedAt + 52 + 24, 0);
  PutWord(bytes, 0, static_cast<std::uint16_t>(bytes.size()));
  PutWord(bytes, 2, 52);
  PutWord(bytes, 4, 0);
  const std::u16string key = u"VS_VERSION_INFO";
  for (std::size_t i = 0; i < key.size(); ++i) PutWord(bytes, 6 + 2 * i, key[i]);
  PutDoubleWord(bytes, kFixedAt, 0xFEEF04BD);
  PutDoubleWord(bytes, kFixedAt + 4, 0x00010000);
  PutDoubleWord(bytes, kFixedAt + 8, std::uint32_t{major} << 16 | minor);
  PutDoubleWord(bytes, kFixedAt + 12, std::uint32_t{build} << 16 | revision);
  // The product version differs, so that reading the wrong pair shows.
  PutDoubleWord(bytes, kFixedAt + 16, 0x00090009);
  PutDoubleWord(bytes, kFixedAt + 20, 0x00090009);
  PutWord(bytes, kFixedAt + 52, 24);
  return bytes;
}

TEST(ParseVersionResource, ReadsTheFileVersionOfAWellFormedBlock) {
  const auto version = ParseVersionResource(VersionBlock(1, 2, 3, 4));
  ASSERT_TRUE(version);
  EXPECT_EQ(*version, (FileVersion{1, 2, 3, 4}));
  EXPECT_EQ(ParseVersionResource(VersionBlock(65535, 0, 65535, 1)), (FileVersion{65535, 0, 65535, 1}));
}

TEST(ParseVersionResource, RefusesBlocksThatAreNotVersionInfoOrAreCutShort) {
  const struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    bool readable;
  } cases[] = {
      {"padding after the block, as resources are rounded up",
       [](std::vector<std::uint8_t>& b) { b.resize(b.size() + 7, 0xCC); }, true},
      {"signature one bit off", [](std::vector<std::uint8_t>& b) { b[kFixedAt] ^= 1; }, false},
      {"another key", [](std::vector<std::uint8_t>& b) { PutWord(b, 6 + 2 * 14, u'X'); }, false},
      {"key without its terminator", [](std::vector<std::uint8_t>& b) { PutWord(b, 36, u'S'); }, false},
      {"no fixed part", [](std::vector<std::uint8_t>& b) { PutWord(b, 2, 0); }, false},
      {"a fixed part shorter than the structure", [](std::vector<std::uint8_t>& b) { PutWord(b, 2, 48); }, false},
      {"block claims more than the resource holds",
       [](std::vector<std::uint8_t>& b) { PutWord(b, 0, static_cast<std::uint16_t>(b.size() + 2)); }, false},
      {"block ends inside the fixed part", [](std::vector<std::uint8_t>& b) { PutWord(b, 0, kFixedAt + 51); }, false},
      {"block ends inside its key", [](std::vector<std::uint8_t>& b) { PutWord(b, 0, 20); }, false},
      {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = VersionBlock(1, 2, 3, 4);
    c.damage(bytes);
    EXPECT_EQ(ParseVersionResource(bytes).has_value(), c.readable);
  }
}

// A resource cut anywhere must be refused, never read past its end (the
// sanitizer build would stop on the read).
TEST(ParseVersionResource, RefusesEveryTruncation) {
  const auto whole = VersionBlock(1, 2, 3, 4);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ParseVersionResource(cut));
  }
}

TEST(VersionText, ShowsTheFourthNumberOnlyWhenItIsSet) {
  EXPECT_EQ(VersionText({1, 0, 0, 0}), "1.0.0");
  EXPECT_EQ(VersionText({1, 2, 3, 4}), "1.2.3.4");
}

}  // namespace
}  // namespace tavrino
