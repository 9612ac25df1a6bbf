#pragma once

// The session's record of the last search a link opened ([NUMBER]
// REPEAT_SEC), in a named file mapping shared by every copy of the program in
// the session, made with the user-only descriptor of the line of links: a
// process of a lower level (a browser's sandbox) can neither write it nor
// make it first. Made at the first use, so that a launch without the setting
// makes no object at all.

#include <windows.h>

#include <optional>

#include "driver/recent_search.h"
#include "win32/session_objects.h"

namespace tavrino {

class SessionRecentSearch final : public RecentSearchStore {
 public:
  SessionRecentSearch() = default;
  ~SessionRecentSearch() override;
  SessionRecentSearch(const SessionRecentSearch&) = delete;
  SessionRecentSearch& operator=(const SessionRecentSearch&) = delete;

  std::optional<RecentSearchRecord> Read() override;
  void Write(const RecentSearchRecord& record) override;

 private:
  // The record's view, mapped at the first use; nullptr when it cannot be had.
  RecentSearchRecord* View();

  bool m_tried = false;
  HANDLE m_mapping = nullptr;
  RecentSearchRecord* m_view = nullptr;
};

}  // namespace tavrino
