#include "win32/session_objects.h"

#include <sddl.h>

#include <cstdio>

#include "win32/handles.h"

namespace tavrino {
namespace {

// A launch testing another's sign of life holds it for a few microseconds.
constexpr DWORD kTesterLetsGoMs = 50;

std::wstring PresenceName(const LaunchId& launch) {
  wchar_t name[96] = {};
  std::swprintf(name, std::size(name), L"%lsLaunch.%lu.%llx", kSessionObjectPrefix,
                static_cast<unsigned long>(launch.ProcessId), static_cast<unsigned long long>(launch.ProcessStart));
  return name;
}

// The user's SID as text; "" when the token cannot be read.
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const AutoCloseHandle owner(token);
  union {
    TOKEN_USER user;
    BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  } buffer{};
  DWORD length = 0;
  if (!::GetTokenInformation(token, TokenUser, &buffer, sizeof buffer, &length)) return {};
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(buffer.user.User.Sid, &text)) return {};
  std::wstring sid(text);
  ::LocalFree(text);
  return sid;
}

}  // namespace

// Full access for the user alone, no inherited entries. The medium label lets
// a copy at medium level write to objects that an elevated copy made first
// (they would otherwise carry the elevated level, and no write up), and shuts
// out every process below medium: with no write up alone, a sandboxed process
// of the same user could still wait on a mutex (waiting is "execute") and so
// hold the line, or keep a launch's sign of life alive; no read up and no
// execute up keep it from opening the objects at all.
UserOnlySecurity::UserOnlySecurity() {
  const std::wstring sid = CurrentUserSid();
  if (sid.empty()) return;
  const std::wstring dacl = L"D:P(A;;GA;;;" + sid + L")";
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW((dacl + L"S:(ML;;NWNRNX;;;ME)").c_str(), SDDL_REVISION_1,
                                                              &m_labelled, nullptr)) {
    m_labelled = nullptr;
  }
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(dacl.c_str(), SDDL_REVISION_1, &m_plain, nullptr)) {
    m_plain = nullptr;
  }
}

UserOnlySecurity::~UserOnlySecurity() {
  if (m_labelled) ::LocalFree(m_labelled);
  if (m_plain) ::LocalFree(m_plain);
}

HANDLE UserOnlySecurity::Create(const std::function<HANDLE(SECURITY_ATTRIBUTES*)>& create) {
  for (const PSECURITY_DESCRIPTOR descriptor : {m_labelled, m_plain}) {
    if (!descriptor) continue;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // A failure for any other cause (an object of that name that shuts us
    // out) fails the same way twice.
    if (HANDLE handle = create(&attributes)) return handle;
  }
  return nullptr;
}

bool LinkPressing::Take(UserOnlySecurity& security, std::uint32_t timeoutMs) {
  if (m_held) return true;
  if (!m_mutex) {
    m_mutex = security.Create(
        [](SECURITY_ATTRIBUTES* attributes) { return ::CreateMutexW(attributes, FALSE, kLinkPressingName); });
    if (!m_mutex) return false;
  }
  // Abandoned: the launch that held it ended without letting go; it is ours now.
  const DWORD result = ::WaitForSingleObject(m_mutex, timeoutMs);
  m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  return m_held;
}

void LinkPressing::Release() {
  if (m_held) ::ReleaseMutex(m_mutex);
  m_held = false;
  if (m_mutex) ::CloseHandle(m_mutex);
  m_mutex = nullptr;
}

LaunchId CurrentLaunch() {
  FILETIME created{}, exited{}, kernel{}, user{};
  LaunchId self;
  self.ProcessId = ::GetCurrentProcessId();
  if (::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    self.ProcessStart = (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
  }
  return self;
}

bool LaunchPresence::Announce(UserOnlySecurity& security) {
  if (Announced()) return true;
  const std::wstring name = PresenceName(m_self);
  m_mutex.Reset(security.Create(
      [&name](SECURITY_ATTRIBUTES* attributes) { return ::CreateMutexW(attributes, TRUE, name.c_str()); }));
  if (!Announced()) return false;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    // Made before: by another launch that is testing ours right now (it
    // lets go within microseconds), or by someone who squats the name.
    const DWORD taken = ::WaitForSingleObject(m_mutex.Get(), kTesterLetsGoMs);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) {
      m_mutex.Reset();
      return false;
    }
  }
  return true;
}

void LaunchPresence::Withdraw() {
  if (!Announced()) return;
  ::ReleaseMutex(m_mutex.Get());
  m_mutex.Reset();
}

Liveness LaunchPresence::Of(const LaunchId& launch) {
  const std::wstring name = PresenceName(launch);
  HANDLE mutex = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
  if (!mutex) return ::GetLastError() == ERROR_FILE_NOT_FOUND ? Liveness::Dead : Liveness::Unknown;
  const AutoCloseHandle owner(mutex);
  switch (::WaitForSingleObject(mutex, 0)) {
    case WAIT_TIMEOUT:
      return Liveness::Alive;
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
      // Its launch let it go, or ended without letting go.
      ::ReleaseMutex(mutex);
      return Liveness::Dead;
    default:
      return Liveness::Unknown;
  }
}

}  // namespace tavrino
