// The line of links on any bytes in its shared memory, and any run of joins,
// leaves and deaths after them: the checked copy is always sound (a count
// within the table, no empty or repeated entry), a sealed table reads back
// unchanged, a launch that joined is in the line or was told it is full, and
// the holder is never a launch known to have ended.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "line/turn_queue.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSound(const tavrino::TurnTable& table) {
  Check(table.Count <= tavrino::kMaxTurnEntries);
  for (std::size_t i = 0; i < table.Count; ++i) {
    Check(table.Entries[i].ProcessId != 0);
    for (std::size_t j = 0; j < i; ++j) Check(!(table.Entries[i] == table.Entries[j]));
  }
}

bool SameTable(const tavrino::TurnTable& a, const tavrino::TurnTable& b) {
  if (a.Magic != b.Magic || a.Count != b.Count || a.Checksum != b.Checksum) return false;
  return std::equal(a.Entries, a.Entries + a.Count, b.Entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shared bytes first, as another program or a torn write left them.
  tavrino::TurnTable shared;
  std::memset(reinterpret_cast<unsigned char*>(&shared), 0, sizeof shared);
  const std::size_t tableBytes = std::min(size, sizeof shared);
  std::memcpy(reinterpret_cast<unsigned char*>(&shared), data, tableBytes);
  data += tableBytes;
  size -= tableBytes;

  std::set<std::uint32_t> dead;
  std::set<std::uint32_t> unknown;
  const auto liveness = [&](const tavrino::LaunchId& launch) {
    if (dead.contains(launch.ProcessId)) return tavrino::Liveness::Dead;
    return unknown.contains(launch.ProcessId) ? tavrino::Liveness::Unknown : tavrino::Liveness::Alive;
  };

  // Then each byte one step of one of eight launches, under the lock.
  for (std::size_t i = 0; i < size; ++i) {
    tavrino::TurnTable local = tavrino::ValidatedTable(shared);
    CheckSound(local);
    tavrino::TurnQueue queue(local, liveness);
    const tavrino::LaunchId self{static_cast<std::uint32_t>(data[i] & 7) + 1, 1};
    switch (data[i] >> 3 & 7) {
      case 0:
      case 1:
        if (queue.Join(self) == tavrino::JoinResult::Joined) Check(queue.Contains(self));
        break;
      case 2:
        queue.Leave(self);
        Check(!queue.Contains(self));
        break;
      case 3:
        if (const auto holder = queue.Holder()) Check(!dead.contains(holder->ProcessId));
        break;
      case 4:
        dead.insert(self.ProcessId);
        break;
      case 5:
        unknown.insert(self.ProcessId);
        break;
      case 6:
        dead.erase(self.ProcessId);  // the id reused by a new launch
        break;
      default:
        queue.IsFirst(self);
        break;
    }
    CheckSound(local);
    tavrino::SealTable(local);
    Check(SameTable(tavrino::ValidatedTable(local), local));
    shared = local;
  }
  return 0;
}
