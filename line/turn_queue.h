#pragma once

// The line of launches that want to link, kept in memory that every copy of
// the program in the session shares. Only the first live entry may link, so
// two calls that arrive together never mix their clicks and characters in one
// Tavrino, and links run in the order they were asked for (a mutex alone wakes
// its waiters in no defined order).
//
// The shared bytes are never worked on in place: under the table's lock the
// caller copies them out, checks the copy (ValidatedTable), changes it through
// TurnQueue and writes it back sealed (SealTable). A launch that died half-way
// through a write, or another program that wrote the same memory, then costs
// at most the order of the line, never a second link at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "driver/launch_id.h"

namespace tavrino {

using TurnEntry = LaunchId;

inline constexpr std::size_t kMaxTurnEntries = 64;
// "TLN2": the layout's version, as in the shared objects' names.
inline constexpr std::uint32_t kTurnTableMagic = 0x544C4E32;

// Plain data: it lives in a shared mapping, zero-filled when first made.
struct TurnTable {
  std::uint32_t Magic;
  std::uint32_t Count;
  // Over the count and the entries in use: a torn or foreign write shows.
  std::uint64_t Checksum;
  TurnEntry Entries[kMaxTurnEntries];
};
static_assert(std::is_trivially_copyable_v<TurnTable>, "copied to and from shared memory as bytes");

// The table as read, when every check holds (its version, its count, its
// checksum, no empty or repeated entry); else an empty table: the launches
// waiting in it find themselves gone and join again.
TurnTable ValidatedTable(const TurnTable& read);
// Stamps the version and the checksum, ready to be written back.
void SealTable(TurnTable& table);

enum class JoinResult { Joined, Full };

class TurnQueue {
 public:
  // `isAlive` is asked about the other entries; a launch that is Unknown keeps
  // its place.
  TurnQueue(TurnTable& table, LivenessFunction isAlive) : m_table(table), m_isAlive(std::move(isAlive)) {}

  // Goes to the end of the line, or stays where it is when already in it;
  // Full when the line is full even after the dead are dropped.
  JoinResult Join(const TurnEntry& self);
  void Leave(const TurnEntry& self);
  bool Contains(const TurnEntry& self) const;
  // True when `self` is the first live entry: its turn has come. Entries of
  // launches that died are dropped from the front first, so that they block
  // nobody and the others keep their order.
  bool IsFirst(const TurnEntry& self);
  // The live launch that holds the turn, or is about to take it.
  std::optional<TurnEntry> Holder();

 private:
  void DropDead();
  void RemoveAt(std::size_t index);

  TurnTable& m_table;
  LivenessFunction m_isAlive;
};

}  // namespace tavrino
