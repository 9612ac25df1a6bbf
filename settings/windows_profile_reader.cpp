#include "settings/windows_profile_reader.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "settings/code_page.h"

namespace tavrino {

namespace {

// The default handed to the profile reader to learn whether a key is there:
// no value read from a file holds a line break, and the reader trims only
// trailing blanks off a default, so this comes back only for a missing key.
constexpr char kAbsent[] = "\n<absent>";
constexpr wchar_t kAbsentWide[] = L"\n<absent>";
constexpr DWORD kValueBytes = 2048;

// At most 2047 bytes, as the 8-bit reader gives, never half a character.
std::string CutToValueLimit(std::string value) {
  if (value.size() < kValueBytes) return value;
  std::size_t end = 0;
  while (end < value.size()) {
    const std::size_t next = end + (IsDBCSLeadByte(static_cast<BYTE>(value[end])) ? 2 : 1);
    if (next > kValueBytes - 1) break;
    end = next;
  }
  value.resize(end);
  return value;
}

}  // namespace

WindowsProfileReader::WindowsProfileReader(const std::string& utf8Path)
    : m_widePath(CodePageToWide(CP_UTF8, utf8Path)) {
  // The 8-bit reader, exactly as the settings file has always been read, for
  // every path the system's code page can write; the UTF-16 one only for a
  // folder whose name lies outside it.
  const std::string ansi = WideToCodePage(CP_ACP, m_widePath);
  if (CodePageToWide(CP_ACP, ansi) == m_widePath) m_ansiPath = ansi;
}

std::optional<std::string> WindowsProfileReader::Read(const std::string& section, const std::string& key) {
  if (m_ansiPath) {
    // When a double-byte character does not fit, the reader reports 2047 bytes
    // but leaves the last one unwritten: start from zeros and stop at the first.
    char buffer[kValueBytes] = {};
    DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, buffer, sizeof buffer, m_ansiPath->c_str());
    if (length > sizeof buffer - 1) length = sizeof buffer - 1;
    std::string value(buffer, strnlen(buffer, length));
    if (value == kAbsent) return std::nullopt;
    return value;
  }
  wchar_t buffer[kValueBytes] = {};
  DWORD length = GetPrivateProfileStringW(CodePageToWide(CP_ACP, section).c_str(), CodePageToWide(CP_ACP, key).c_str(),
                                          kAbsentWide, buffer, kValueBytes, m_widePath.c_str());
  if (length > kValueBytes - 1) length = kValueBytes - 1;
  const std::wstring value(buffer, wcsnlen(buffer, length));
  if (value == kAbsentWide) return std::nullopt;
  return CutToValueLimit(WideToCodePage(CP_ACP, value));
}

std::string WindowsProfileReader::ReadString(const std::string& section, const std::string& key) {
  return Read(section, key).value_or(std::string());
}

std::optional<std::string> WindowsProfileReader::FindString(const std::string& section, const std::string& key) {
  return Read(section, key);
}

std::string ReadFileStart(const std::string& utf8Path, std::size_t bytes) {
  const HANDLE file = CreateFileW(CodePageToWide(CP_UTF8, utf8Path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string start(bytes, '\0');
  DWORD read = 0;
  if (!ReadFile(file, start.data(), static_cast<DWORD>(bytes), &read, nullptr)) read = 0;
  CloseHandle(file);
  start.resize(read);
  return start;
}

}  // namespace tavrino
