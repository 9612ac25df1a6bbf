#pragma once

// The file version in a program's version resource, read from the resource's
// bytes as FindResource hands them out. The layout is fixed and a dozen lines
// read it, so the inspector links no version library beside the system
// libraries it has.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavrino {

struct FileVersion {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Build = 0;
  std::uint16_t Revision = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The VS_FIXEDFILEINFO of a VS_VERSIONINFO block: after the block's header
// and its key "VS_VERSION_INFO", at the next 4-byte boundary, recognised by
// its signature 0xFEEF04BD. nullopt when the bytes are not such a block, are
// cut short or carry no fixed part.
std::optional<FileVersion> ParseVersionResource(std::span<const std::uint8_t> resource);

// "1.2.3", the fourth number only when it is not 0: the project's versions
// have three.
std::string VersionText(const FileVersion& version);

}  // namespace tavrino
