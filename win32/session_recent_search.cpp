#include "win32/session_recent_search.h"

#include <cstring>
#include <string>

namespace tavrino {
namespace {

const std::wstring kRecentSearchName = std::wstring(kSessionObjectPrefix) + L"RecentSearch";

}  // namespace

SessionRecentSearch::~SessionRecentSearch() {
  if (m_view) UnmapViewOfFile(m_view);
  if (m_mapping) CloseHandle(m_mapping);
}

RecentSearchRecord* SessionRecentSearch::View() {
  if (m_tried) return m_view;
  m_tried = true;
  UserOnlySecurity security;
  // An object of that name of another type, or one that shuts this user out,
  // leaves no view: every launch then links, as without the setting.
  m_mapping = security.Create([](SECURITY_ATTRIBUTES* attributes) {
    return CreateFileMappingW(INVALID_HANDLE_VALUE, attributes, PAGE_READWRITE, 0, sizeof(RecentSearchRecord),
                              kRecentSearchName.c_str());
  });
  if (!m_mapping) return nullptr;
  // A smaller mapping made under the same name cannot hold the record: the view fails.
  m_view = static_cast<RecentSearchRecord*>(
      MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RecentSearchRecord)));
  return m_view;
}

// Read and written while this launch holds its turn; a copy read while
// another launch writes fails its seal and counts as no record.
std::optional<RecentSearchRecord> SessionRecentSearch::Read() {
  RecentSearchRecord* view = View();
  if (!view) return std::nullopt;
  RecentSearchRecord record;
  std::memcpy(&record, view, sizeof record);
  return record;
}

void SessionRecentSearch::Write(const RecentSearchRecord& record) {
  if (RecentSearchRecord* view = View()) std::memcpy(view, &record, sizeof record);
}

}  // namespace tavrino
