#include "line/turn_queue.h"

#include <algorithm>

namespace tavrino {
namespace {

// FNV-1a over the fields one by one, so that padding never counts.
class Checksum {
 public:
  void Add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      m_hash ^= (value >> (8 * i)) & 0xFF;
      m_hash *= 0x100000001B3ULL;
    }
  }
  std::uint64_t Value() const { return m_hash; }

 private:
  std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

std::uint64_t ChecksumOf(const TurnTable& table) {
  Checksum sum;
  sum.Add(table.Magic, 4);
  sum.Add(table.Count, 4);
  for (std::size_t i = 0; i < table.Count && i < kMaxTurnEntries; ++i) {
    sum.Add(table.Entries[i].ProcessId, 4);
    sum.Add(table.Entries[i].ProcessStart, 8);
  }
  return sum.Value();
}

TurnTable EmptyTable() {
  TurnTable table{};
  SealTable(table);
  return table;
}

bool EntriesAreSound(const TurnTable& table) {
  for (std::size_t i = 0; i < table.Count; ++i) {
    if (table.Entries[i].ProcessId == 0) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (table.Entries[j] == table.Entries[i]) return false;
    }
  }
  return true;
}

}  // namespace

TurnTable ValidatedTable(const TurnTable& read) {
  if (read.Magic != kTurnTableMagic || read.Count > kMaxTurnEntries || read.Checksum != ChecksumOf(read) ||
      !EntriesAreSound(read)) {
    return EmptyTable();
  }
  // Only what the checksum covers: the slots past the count start clean.
  TurnTable table{};
  table.Magic = read.Magic;
  table.Count = read.Count;
  std::copy(read.Entries, read.Entries + read.Count, table.Entries);
  table.Checksum = read.Checksum;
  return table;
}

void SealTable(TurnTable& table) {
  table.Magic = kTurnTableMagic;
  table.Checksum = ChecksumOf(table);
}

JoinResult TurnQueue::Join(const TurnEntry& self) {
  if (Contains(self)) return JoinResult::Joined;
  if (m_table.Count == kMaxTurnEntries) DropDead();
  if (m_table.Count == kMaxTurnEntries) return JoinResult::Full;
  m_table.Entries[m_table.Count++] = self;
  return JoinResult::Joined;
}

void TurnQueue::Leave(const TurnEntry& self) {
  for (std::size_t i = 0; i < m_table.Count; ++i) {
    if (m_table.Entries[i] == self) {
      RemoveAt(i);
      return;
    }
  }
}

bool TurnQueue::Contains(const TurnEntry& self) const {
  return std::find(m_table.Entries, m_table.Entries + m_table.Count, self) != m_table.Entries + m_table.Count;
}

bool TurnQueue::IsFirst(const TurnEntry& self) {
  const auto holder = Holder();
  return holder && *holder == self;
}

// Only the front is asked about, one entry at a time until a live one: with
// many launches waiting, each asks once per look instead of once per entry.
// The dead further back are dropped as they reach the front, or when the line
// is full.
std::optional<TurnEntry> TurnQueue::Holder() {
  while (m_table.Count > 0 && m_isAlive(m_table.Entries[0]) == Liveness::Dead) RemoveAt(0);
  if (m_table.Count == 0) return std::nullopt;
  return m_table.Entries[0];
}

void TurnQueue::DropDead() {
  for (std::size_t i = m_table.Count; i-- > 0;) {
    if (m_isAlive(m_table.Entries[i]) == Liveness::Dead) RemoveAt(i);
  }
}

void TurnQueue::RemoveAt(std::size_t index) {
  std::copy(m_table.Entries + index + 1, m_table.Entries + m_table.Count, m_table.Entries + index);
  --m_table.Count;
  m_table.Entries[m_table.Count] = TurnEntry{};
}

}  // namespace tavrino
