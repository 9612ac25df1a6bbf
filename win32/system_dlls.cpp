#include "win32/system_dlls.h"

#include <string>

namespace tavrino {
namespace {

// Windows 7 without its update for secure DLL loading lacks both the function
// and the LOAD_LIBRARY_SEARCH_* flags: look them up, never import them.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

template <typename Function>
Function Kernel32Function(const char* name) {
  return FunctionOf<Function>(GetModuleHandleW(L"kernel32.dll"), name);
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
  if (const auto setDefault = Kernel32Function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories")) {
    if (setDefault(kSearchSystem32)) return;
  }
  // At least the current folder goes out of the search.
  SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  if (Kernel32Function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories")) {
    if (const HMODULE module = LoadLibraryExW(fileName, nullptr, kSearchSystem32)) return module;
  }
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + fileName;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace tavrino
