/*
 * Reads the version numbers out of a version resource's raw bytes, with each offset checked
 * against the block before it is read. ParseVersionResource steps over the header, the UTF-16 key
 * and the padding to the fixed part, and gives up at the first mismatch. VersionText turns the
 * four numbers it returns into text.
 */
#include "inspector/file_version.h"

#include <string_view>

namespace tavrino {
namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;  // thirteen DWORDs
constexpr std::size_t kHeaderSize = 6;      // wLength, wValueLength, wType
constexpr std::u16string_view kVersionKey = u"VS_VERSION_INFO";

// Little-endian whatever the machine: the resource is Windows' layout.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  // No bounds check here: the caller makes sure that at + 1 lies inside bytes.
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t DoubleWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Word(bytes, at)) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

}  // namespace

std::optional<FileVersion> ParseVersionResource(std::span<const std::uint8_t> resource) {
  if (resource.size() < kHeaderSize) return std::nullopt;
  // The block's own length bounds everything in it; a resource may be padded
  // beyond it, never cut short of it.
  const std::size_t length = Word(resource, 0);
  const std::size_t valueLength = Word(resource, 2);
  if (length > resource.size() || valueLength < kFixedInfoSize) return std::nullopt;
  const auto block = resource.first(length);

  std::size_t at = kHeaderSize;
  for (const char16_t expected : kVersionKey) {
    if (at + 2 > block.size() || Word(block, at) != expected) return std::nullopt;
    at += 2;
  }
  if (at + 2 > block.size() || Word(block, at) != 0) return std::nullopt;
  at += 2;
  // Offsets count from the block's start: 6 header bytes, 30 for the 15 characters of the key and
  // 2 for its terminator make 38, rounded up to 40.
  at = (at + 3) & ~std::size_t{3};

  if (at + kFixedInfoSize > block.size() || DoubleWord(block, at) != kFixedInfoSignature) return std::nullopt;
  const std::uint32_t high = DoubleWord(block, at + 8);  // dwFileVersionMS
  const std::uint32_t low = DoubleWord(block, at + 12);  // dwFileVersionLS
  // Each half packs two numbers, the upper 16 bits first: a high of 0x00010002 gives Major 1 and
  // Minor 2.
  return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
                     static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
}

std::string VersionText(const FileVersion& version) {
  std::string text =
      std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." + std::to_string(version.Build);
  if (version.Revision != 0) text += "." + std::to_string(version.Revision);
  return text;
}

}  // namespace tavrino
