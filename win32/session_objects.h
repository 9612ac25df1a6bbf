#pragma once

// The named kernel objects that the copies of the program in one desktop
// session share (the line of links, each launch's sign of life, the sign that
// a link is pressing, the log's lock). Made with a descriptor that lets in
// every process of this user at medium level or above (an elevated copy's
// objects would otherwise shut the others out), and nobody else: not another
// user, not a sandboxed process of this one. The line's names carry the
// version of what they hold, so that a copy with another layout uses objects
// of its own instead of misreading these.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "driver/launch_id.h"
#include "win32/handles.h"

namespace tavrino {

// "Local\": one name for every copy in the session, whatever it is called,
// since the mouse pointer they all drive is the session's.
inline constexpr wchar_t kSessionObjectPrefix[] = L"Local\\TavrinoLink.2.";

// The descriptor of every shared object: full access for this user alone.
class UserOnlySecurity {
 public:
  UserOnlySecurity();
  ~UserOnlySecurity();
  UserOnlySecurity(const UserOnlySecurity&) = delete;
  UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

  // Makes an object by calling `create` with the descriptor's attributes: with
  // the medium label first, and without it should that fail (a system that
  // will not set the label).
  // nullptr, with nothing made, when the descriptor itself could not be made:
  // nothing is ever made with the system's default. The last error is
  // `create`'s (ERROR_ALREADY_EXISTS tells an object that was there).
  HANDLE Create(const std::function<HANDLE(SECURITY_ATTRIBUTES*)>& create);

 private:
  PSECURITY_DESCRIPTOR m_labelled = nullptr;
  PSECURITY_DESCRIPTOR m_plain = nullptr;
};

// The sign that a link is pressing or typing: one mutex for the session,
// whatever the version of the copy that holds it (its name carries none), so
// that no two copies ever drive the pointer at once, even when the line of
// links has granted two turns (a damaged table started afresh). Held by the
// thread that took it; a copy that ends, killed or not, lets it go.
inline constexpr wchar_t kLinkPressingName[] = L"Local\\TavrinoLink.Pressing";

class LinkPressing {
 public:
  LinkPressing() = default;
  ~LinkPressing() { Release(); }
  LinkPressing(const LinkPressing&) = delete;
  LinkPressing& operator=(const LinkPressing&) = delete;

  // Takes the sign within `timeoutMs` (0: only when nobody holds it); true
  // when this launch holds it, also when it held it already. False when
  // another launch holds it, or it could not be made (fails closed).
  bool Take(UserOnlySecurity& security, std::uint32_t timeoutMs);
  void Release();
  bool Held() const { return m_held; }

 private:
  HANDLE m_mutex = nullptr;
  bool m_held = false;
};

// This process: its id and its creation time.
LaunchId CurrentLaunch();

// This launch's sign of life while it is in the line or holds a pin: a named
// mutex owned by the thread that made it. It goes when the launch withdraws
// it, and with the process however that ends (killed, crashed), so that a
// launch is never taken for alive because its process id was reused, nor for
// dead because its process could not be opened.
class LaunchPresence {
 public:
  explicit LaunchPresence(const LaunchId& self) : m_self(self) {}
  ~LaunchPresence() { Withdraw(); }
  LaunchPresence(const LaunchPresence&) = delete;
  LaunchPresence& operator=(const LaunchPresence&) = delete;

  // False when it could not be made, or the name is held by someone else.
  bool Announce(UserOnlySecurity& security);
  void Withdraw();
  bool Announced() const { return m_mutex.Get() != nullptr; }

  // Whether the launch `launch` is alive; from any thread but the one that
  // announced it (that one would be granted its own mutex).
  static Liveness Of(const LaunchId& launch);

 private:
  LaunchId m_self;
  AutoCloseHandle m_mutex;
};

}  // namespace tavrino
