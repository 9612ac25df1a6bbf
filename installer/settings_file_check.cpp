// The MSI's check of SETTINGSFILE=<path>, run before anything is installed.
//
// Windows Installer copies the named file over TavrinoLink.ini (the MoveFile
// table) but skips a source that is not there without a word, which would
// leave a PC with the sample's settings that links nowhere. So a path that
// names no file fails the install here, before InstallInitialize, with one
// line in the install log (msiexec /l*v) that says which path was missing.

#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>

namespace {

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
  DWORD length = 0;
  wchar_t empty[1] = L"";
  if (MsiGetPropertyW(install, name, empty, &length) != ERROR_MORE_DATA) return {};
  std::wstring value(length + 1, L'\0');
  length = static_cast<DWORD>(value.size());
  if (MsiGetPropertyW(install, name, value.data(), &length) != ERROR_SUCCESS) return {};
  value.resize(length);
  return value;
}

// One line in the install log (and, for an error, a box when the install has
// a user interface). The text goes in as field 1 so that brackets in a path
// are not read as properties.
void Tell(MSIHANDLE install, INSTALLMESSAGE kind, const std::wstring& text) {
  const MSIHANDLE record = MsiCreateRecord(1);
  if (!record) return;
  MsiRecordSetStringW(record, 0, L"[1]");
  MsiRecordSetStringW(record, 1, text.c_str());
  MsiProcessMessage(install, kind, record);
  MsiCloseHandle(record);
}

}  // namespace

extern "C" UINT __stdcall CheckSettingsFile(MSIHANDLE install) {
  const std::wstring path = Property(install, L"SETTINGSFILE");
  if (path.empty()) return ERROR_SUCCESS;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Tell(install, INSTALLMESSAGE_INFO, L"TavrinoLink: SETTINGSFILE \"" + path + L"\" is installed as TavrinoLink.ini");
    return ERROR_SUCCESS;
  }
  const DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
  const std::wstring line = L"TavrinoLink: SETTINGSFILE \"" + path +
                            L"\" names no file that this installation can read (Windows error " +
                            std::to_wstring(error) + L"); nothing was installed or changed.";
  Tell(install, INSTALLMESSAGE_INFO, line);
  Tell(install, INSTALLMESSAGE_ERROR, line);
  return ERROR_INSTALL_FAILURE;
}
