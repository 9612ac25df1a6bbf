#pragma once

// The last search a link opened in this session, kept where every launch in
// the session can read it ([NUMBER] REPEAT_SEC): telephony that starts a
// launch on ringing and another on answer would otherwise open the same
// record twice, the second time clearing what the agent began.
//
// Only the last search counts: once another number's search was opened,
// Tavrino shows that caller, and a launch for the first number must link again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/clock.h"
#include "driver/link_checks.h"

namespace tavrino {

// The record's bytes as the session's record file holds them. A record
// that does not check (never written, half written, another layout, bytes of
// someone else's) counts as no record: the launch links, as without the setting.
struct RecentSearchRecord {
  std::uint32_t Magic = 0;
  std::uint32_t Length = 0;
  // When the search was pressed, in milliseconds on the system's monotonic
  // clock, which every process reads alike.
  std::int64_t OpenedMs = 0;
  char Number[kMaxTelNoBytes] = {};
  std::uint32_t Seal = 0;
};

struct RecentSearch {
  std::string TelNo;
  std::int64_t OpenedMs = 0;
  friend bool operator==(const RecentSearch&, const RecentSearch&) = default;
};

// The record of a search opened for `telNo` at `openedMs`; a number longer
// than any telephone number makes a record that does not check.
RecentSearchRecord MakeRecentSearchRecord(std::string_view telNo, std::int64_t openedMs);
// nullopt when the record does not check.
std::optional<RecentSearch> ReadRecentSearchRecord(const RecentSearchRecord& record);

// A launch for `telNo` at `nowMs` repeats `last`: the same number, byte for
// byte, opened less than `repeatSec` seconds before (and not after: a clock
// that seems to run back proves nothing). Never with a `repeatSec` of 0 or less.
bool IsRepeatOf(const std::optional<RecentSearch>& last, std::string_view telNo, std::int64_t nowMs,
                std::int32_t repeatSec);

// Where the record lives: shared by every copy of the program in the session.
class RecentSearchStore {
 public:
  virtual ~RecentSearchStore() = default;
  // The record's bytes as they are; nullopt when the store cannot be had.
  virtual std::optional<RecentSearchRecord> Read() = 0;
  // Replaces the record; nothing when the store cannot be had.
  virtual void Write(const RecentSearchRecord& record) = 0;
};

// The decision and the record, on the launch's clock. Reads and writes are
// made while the launch holds its turn in the line of links, so that the
// launch after a link sees that link's record.
class RepeatWindow {
 public:
  RepeatWindow(RecentSearchStore& store, Clock& clock) : m_store(store), m_clock(clock) {}
  RepeatWindow(const RepeatWindow&) = delete;
  RepeatWindow& operator=(const RepeatWindow&) = delete;

  // How long ago the last search was opened for `telNo`, in milliseconds,
  // when that was less than `repeatSec` seconds ago; nullopt otherwise.
  std::optional<std::int64_t> RepeatAgeMs(const std::string& telNo, std::int32_t repeatSec);
  // This launch's link has just opened the search for `telNo`.
  void NoteSearchOpened(const std::string& telNo);

 private:
  std::int64_t NowMs() { return m_clock.MonotonicMicroseconds() / 1000; }

  RecentSearchStore& m_store;
  Clock& m_clock;
};

}  // namespace tavrino
