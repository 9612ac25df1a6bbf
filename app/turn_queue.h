#pragma once

// The line of launches that want to link, kept in memory that every copy of
// the program in the session shares. Only the first live entry may link, so
// two calls that arrive together never mix their clicks and characters in one
// Tavrino, and links run in the order they were asked for (a mutex alone wakes
// its waiters in no defined order). The caller holds the lock that guards the
// table around every call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace tavrino {

// A launch, told apart from a later process that reuses its id by its start.
struct TurnEntry {
  std::uint32_t ProcessId = 0;
  std::uint64_t ProcessStart = 0;
  friend bool operator==(const TurnEntry&, const TurnEntry&) = default;
};

inline constexpr std::size_t kMaxTurnEntries = 64;
inline constexpr std::uint32_t kTurnTableMagic = 0x544C4E31;  // "TLN1"

// Plain data: it lives in a shared mapping, zero-filled when first made.
struct TurnTable {
  std::uint32_t Magic;
  std::uint32_t Count;
  TurnEntry Entries[kMaxTurnEntries];
};

using IsAliveFunction = std::function<bool(const TurnEntry&)>;

class TurnQueue {
 public:
  TurnQueue(TurnTable& table, IsAliveFunction isAlive) : m_table(table), m_isAlive(std::move(isAlive)) {}

  // Makes a new or half-written table usable: a launch that died while it
  // held the lock may have left a count beyond the entries.
  void Repair();
  // Goes to the end of the line; false when the line is full even after the
  // dead are dropped.
  bool Join(const TurnEntry& self);
  void Leave(const TurnEntry& self);
  // True when `self` is the first live entry: its turn has come. Entries of
  // launches that died are dropped first, so that they block nobody and the
  // others keep their order.
  bool IsFirst(const TurnEntry& self);
  // The live launch that holds the turn, or is about to take it.
  std::optional<TurnEntry> Holder();

 private:
  void DropDead();
  void RemoveAt(std::size_t index);

  TurnTable& m_table;
  IsAliveFunction m_isAlive;
};

}  // namespace tavrino
