#pragma once

// The session's record of the last search a link opened ([NUMBER]
// REPEAT_SEC). It must outlive the launch that wrote it (the launch on answer
// may start after the one on ringing has ended), which a named kernel object
// does not: it is a small file of this user's, one per session, in
// %LOCALAPPDATA%\TavrinoLink, made with the user-only descriptor of the line
// of links and its medium label, so that a process of a lower level (a
// browser's sandbox) can neither write it nor make it first. Touched only
// when the setting is on.

#include <windows.h>

#include <optional>
#include <string>

#include "driver/recent_search.h"

namespace tavrino {

class SessionRecentSearch final : public RecentSearchStore {
 public:
  SessionRecentSearch() = default;
  SessionRecentSearch(const SessionRecentSearch&) = delete;
  SessionRecentSearch& operator=(const SessionRecentSearch&) = delete;

  std::optional<RecentSearchRecord> Read() override;
  void Write(const RecentSearchRecord& record) override;

 private:
  // The file's path; "" when %LOCALAPPDATA% or the session cannot be had.
  const std::wstring& Path();

  bool m_pathTried = false;
  std::wstring m_path;
};

}  // namespace tavrino
