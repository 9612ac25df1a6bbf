/*
 * Remembers the last number whose search was opened, and tells whether the same number comes again
 * within a set time. NoteSearchOpened seals number and time into a fixed-size record for the
 * store; RepeatAgeMs reads it back, checks it and compares it with the clock.
 */
#include "driver/recent_search.h"

#include <cstddef>
#include <cstring>

namespace tavrino {
namespace {

// "TLR1": the record's layout; a copy with another layout reads no record.
constexpr std::uint32_t kRecentSearchMagic = 0x31524C54;

// FNV-1a over every byte before the seal: a record half written by a launch
// that died in the middle, or scribbled on, does not check.
std::uint32_t SealOf(const RecentSearchRecord& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  std::uint32_t hash = 2166136261u;
  // Unused bytes of Number are hashed too, so a record must be copied whole to check.
  for (std::size_t i = 0; i < offsetof(RecentSearchRecord, Seal); ++i) {
    hash = (hash ^ bytes[i]) * 16777619u;
  }
  return hash;
}

}  // namespace

RecentSearchRecord MakeRecentSearchRecord(std::string_view telNo, std::int64_t openedMs) {
  RecentSearchRecord record;
  if (telNo.empty() || telNo.size() > sizeof record.Number) return record;
  record.Magic = kRecentSearchMagic;
  record.Length = static_cast<std::uint32_t>(telNo.size());
  record.OpenedMs = openedMs;
  std::memcpy(record.Number, telNo.data(), telNo.size());
  // Sealed last, since the hash covers the fields set above.
  record.Seal = SealOf(record);
  return record;
}

std::optional<RecentSearch> ReadRecentSearchRecord(const RecentSearchRecord& record) {
  // Length is bounded before the text is built from it, which keeps the read inside Number.
  if (record.Magic != kRecentSearchMagic || record.Length == 0 || record.Length > sizeof record.Number ||
      record.Seal != SealOf(record)) {
    return std::nullopt;
  }
  return RecentSearch{std::string(record.Number, record.Length), record.OpenedMs};
}

bool IsRepeatOf(const std::optional<RecentSearch>& last, std::string_view telNo, std::int64_t nowMs,
                std::int32_t repeatSec) {
  if (!last || repeatSec <= 0 || telNo.empty() || last->TelNo != telNo) return false;
  const std::int64_t ageMs = nowMs - last->OpenedMs;
  // A clock set back gives a negative age and no repeat. With repeatSec 5, an age of 4999 ms is a
  // repeat and 5000 is not.
  return ageMs >= 0 && ageMs < std::int64_t{repeatSec} * 1000;
}

std::optional<std::int64_t> RepeatWindow::RepeatAgeMs(const std::string& telNo, std::int32_t repeatSec) {
  if (repeatSec <= 0) return std::nullopt;
  const auto record = m_store.Read();
  if (!record) return std::nullopt;
  const std::optional<RecentSearch> last = ReadRecentSearchRecord(*record);
  // One clock reading serves both the test and the returned age, so that age is within the limit.
  const std::int64_t now = NowMs();
  if (!IsRepeatOf(last, telNo, now, repeatSec)) return std::nullopt;
  return now - last->OpenedMs;
}

void RepeatWindow::NoteSearchOpened(const std::string& telNo) { m_store.Write(MakeRecentSearchRecord(telNo, NowMs())); }

}  // namespace tavrino
