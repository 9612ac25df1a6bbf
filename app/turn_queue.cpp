/*
 * Keeps the waiting launches as a packed array in order of arrival, the turn belonging to entry 0.
 * Join, Leave and Holder repair the table before they use its count. IsFirst gets both the repair
 * and the dropping of dead entries through Holder.
 */
#include "app/turn_queue.h"

#include <algorithm>

namespace tavrino {

void TurnQueue::Repair() {
  if (m_table.Magic != kTurnTableMagic || m_table.Count > kMaxTurnEntries) {
    m_table = TurnTable{};
    m_table.Magic = kTurnTableMagic;
  }
}

bool TurnQueue::Join(const TurnEntry& self) {
  Repair();
  DropDead();
  if (m_table.Count == kMaxTurnEntries) return false;
  m_table.Entries[m_table.Count++] = self;
  return true;
}

void TurnQueue::Leave(const TurnEntry& self) {
  Repair();
  for (std::size_t i = 0; i < m_table.Count; ++i) {
    if (m_table.Entries[i] == self) {
      RemoveAt(i);
      return;
    }
  }
}

bool TurnQueue::IsFirst(const TurnEntry& self) {
  const auto holder = Holder();
  return holder && *holder == self;
}

std::optional<TurnEntry> TurnQueue::Holder() {
  Repair();
  DropDead();
  if (m_table.Count == 0) return std::nullopt;
  return m_table.Entries[0];
}

void TurnQueue::DropDead() {
  // Runs backwards because RemoveAt shifts later entries down: those have already been checked, so
  // none is skipped.
  for (std::size_t i = m_table.Count; i-- > 0;) {
    if (!m_isAlive(m_table.Entries[i])) RemoveAt(i);
  }
}

// Removing index 1 from A, B, C leaves A, C and clears the third slot.
void TurnQueue::RemoveAt(std::size_t index) {
  std::copy(m_table.Entries + index + 1, m_table.Entries + m_table.Count, m_table.Entries + index);
  --m_table.Count;
  m_table.Entries[m_table.Count] = TurnEntry{};
}

}  // namespace tavrino
