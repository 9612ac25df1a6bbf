#include "inspector/exe_version.h"

#include <windows.h>

#include <span>

#include "inspector/file_version.h"

namespace tavrino {
namespace {

// A program mapped as data only: no code of it runs, nothing of it is resolved.
class DataImage {
 public:
  explicit DataImage(const std::wstring& path)
      : m_module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~DataImage() {
    if (m_module) FreeLibrary(m_module);
  }
  DataImage(const DataImage&) = delete;
  DataImage& operator=(const DataImage&) = delete;
  HMODULE Get() const { return m_module; }

 private:
  HMODULE m_module;
};

}  // namespace

ExeVersion ReadExeVersion(const std::wstring& path) {
  if (path.empty()) return {LinkExeState::Missing, {}};
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return {LinkExeState::Missing, {}};
  }
  const DataImage image(path);
  if (!image.Get()) return {LinkExeState::NoVersion, {}};
  // The resource's bytes belong to the image and go with it: nothing else to free.
  const HRSRC found = FindResourceW(image.Get(), MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16));  // RT_VERSION
  const HGLOBAL loaded = found ? LoadResource(image.Get(), found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {LinkExeState::NoVersion, {}};
  const auto version = ParseVersionResource(
      std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(image.Get(), found)));
  if (!version) return {LinkExeState::NoVersion, {}};
  return {LinkExeState::Found, VersionText(*version)};
}

}  // namespace tavrino
