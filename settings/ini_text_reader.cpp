#include "settings/ini_text_reader.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>

namespace tavrino {

namespace {

constexpr std::size_t kMaxValueBytes = 2047;
constexpr char kMiddleDot[] = "\x81\x45";  // what code page 932 makes of a broken character

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Only these count as blanks to the profile reader; a full-width space or a
// no-break byte is part of the text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

// Width in bytes of the character at `pos` of well-formed text.
std::size_t CharWidth(std::string_view text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
}

// Repairs broken double-byte characters first, so that every later step can
// step over whole characters and a trail byte is never taken for "]".
std::string WellFormed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsLeadByte(c)) {
      out += static_cast<char>(c);
    } else if (i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      out += text.substr(i, 2);
      ++i;
    } else {
      out += kMiddleDot;
      ++i;  // the byte after a lead byte belongs to it, a line break too
    }
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view UpToZero(std::string_view s) { return s.substr(0, s.find('\0')); }

// Both sides well-formed; ASCII letters fold, double-byte characters do not.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    std::size_t width = CharWidth(a, i);
    if (width == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
    } else {
      auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
      if (lower(a[i]) != lower(b[i]) || CharWidth(b, i) != 1) return false;
    }
    i += width;
  }
  return true;
}

// Position of the last "]" that is a character of its own, or npos.
std::size_t LastCloseBracket(std::string_view line) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); i += CharWidth(line, i)) {
    if (line[i] == ']') found = i;
  }
  return found;
}

std::string QueryName(const std::string& name) { return std::string(UpToZero(Trim(WellFormed(name)))); }

}  // namespace

IniTextReader::IniTextReader(std::string_view text) {
  const std::string body = WellFormed(text);
  const std::string_view all(body);
  m_sections.push_back(Section{});  // keys above the first section header
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t end = pos;
    while (end < all.size() && all[end] != '\n' && all[end] != '\r') end += CharWidth(all, end);
    std::string_view line = Trim(all.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;

    if (line.front() == '[') {
      std::size_t close = LastCloseBracket(line);
      if (close != std::string_view::npos) {
        m_sections.push_back(Section{std::string(UpToZero(Trim(line.substr(1, close - 1)))), {}});
        continue;
      }
    }
    Key key;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      key.name = std::string(UpToZero(line));
    } else {
      key.name = std::string(UpToZero(Trim(line.substr(0, equals))));
      key.value = std::string(Trim(line.substr(equals + 1)));
    }
    m_sections.back().keys.push_back(std::move(key));
  }
}

IniTextReader IniTextReader::FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return IniTextReader(std::string_view{});
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return IniTextReader(std::string_view{});
  return IniTextReader(text);
}

std::string IniTextReader::ReadString(const std::string& section, const std::string& key) {
  return FindString(section, key).value_or(std::string());
}

std::optional<std::string> IniTextReader::FindString(const std::string& section, const std::string& key) {
  const std::string sectionName = QueryName(section);
  const std::string keyName = QueryName(key);
  auto sectionIt = std::find_if(m_sections.begin(), m_sections.end(),
                                [&](const Section& s) { return SameName(s.name, sectionName); });
  if (sectionIt == m_sections.end()) return std::nullopt;
  auto keyIt = std::find_if(sectionIt->keys.begin(), sectionIt->keys.end(),
                            [&](const Key& k) { return SameName(UpToZero(k.name), keyName); });
  if (keyIt == sectionIt->keys.end() || !keyIt->value) return std::nullopt;

  std::string_view value = UpToZero(*keyIt->value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > kMaxValueBytes) {
    std::size_t cut = 0;
    while (cut + CharWidth(value, cut) <= kMaxValueBytes) cut += CharWidth(value, cut);
    value = value.substr(0, cut);
  }
  return std::string(value);
}

}  // namespace tavrino
