#include "line/turn_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace tavrino {
namespace {

// The shared table as a launch sees it: copied out, checked, changed, sealed
// and written back, each step under the lock.
class TurnQueueTest : public testing::Test {
 protected:
  TurnTable shared{};                          // zero-filled, as a new mapping is
  std::map<std::uint32_t, Liveness> liveness;  // by process id; Alive when not listed
  int asked = 0;                               // how often a launch's life was asked
  const TurnEntry a{11, 1}, b{22, 2}, c{33, 3};

  template <typename Work>
  auto Update(Work work) {
    TurnTable local = ValidatedTable(shared);
    TurnQueue queue(local, [this](const TurnEntry& e) {
      ++asked;
      const auto found = liveness.find(e.ProcessId);
      return found == liveness.end() ? Liveness::Alive : found->second;
    });
    auto result = work(queue);
    SealTable(local);
    shared = local;
    return result;
  }
  JoinResult Join(const TurnEntry& e) {
    return Update([&](TurnQueue& q) { return q.Join(e); });
  }
  bool IsFirst(const TurnEntry& e) {
    return Update([&](TurnQueue& q) { return q.IsFirst(e); });
  }
  bool Contains(const TurnEntry& e) {
    return Update([&](TurnQueue& q) { return q.Contains(e); });
  }
  void Leave(const TurnEntry& e) {
    Update([&](TurnQueue& q) {
      q.Leave(e);
      return 0;
    });
  }
  std::optional<TurnEntry> Holder() {
    return Update([&](TurnQueue& q) { return q.Holder(); });
  }
};

TEST_F(TurnQueueTest, TurnsComeInTheOrderTheyWereAskedFor) {
  ASSERT_EQ(Join(a), JoinResult::Joined);
  ASSERT_EQ(Join(b), JoinResult::Joined);
  ASSERT_EQ(Join(c), JoinResult::Joined);
  EXPECT_TRUE(IsFirst(a));
  EXPECT_FALSE(IsFirst(b));
  Leave(a);
  EXPECT_TRUE(IsFirst(b));
  EXPECT_FALSE(IsFirst(c));
  Leave(b);
  EXPECT_TRUE(IsFirst(c));
}

TEST_F(TurnQueueTest, JoiningAgainKeepsTheLaunchsPlace) {
  Join(a);
  Join(b);
  Join(a);
  EXPECT_TRUE(IsFirst(a));
  EXPECT_EQ(shared.Count, 2u);
}

TEST_F(TurnQueueTest, ALaunchThatDiedBlocksNobodyAndReordersNobody) {
  Join(a);
  Join(b);
  Join(c);
  liveness[a.ProcessId] = Liveness::Dead;  // the holder was ended from outside
  EXPECT_EQ(Holder(), b);
  liveness[b.ProcessId] = Liveness::Dead;  // so was the next waiter
  EXPECT_TRUE(IsFirst(c));
  EXPECT_EQ(shared.Count, 1u);
}

// Two links at once would mix their presses in one Tavrino: a launch whose
// life cannot be told keeps its place, however long.
TEST_F(TurnQueueTest, ALaunchThatCannotBeToldKeepsItsTurn) {
  Join(a);
  Join(b);
  liveness[a.ProcessId] = Liveness::Unknown;
  EXPECT_EQ(Holder(), a);
  EXPECT_FALSE(IsFirst(b));
}

// Every waiting launch looks at the line every few milliseconds: a look asks
// about the front only, not about every launch in the line.
TEST_F(TurnQueueTest, ALookAsksOnlyAboutTheFrontOfTheLine) {
  for (std::uint32_t i = 1; i <= 20; ++i) Join(TurnEntry{100 + i, i});
  asked = 0;
  EXPECT_FALSE(IsFirst(TurnEntry{120, 20}));
  EXPECT_EQ(asked, 1);
  liveness[101] = liveness[102] = Liveness::Dead;
  asked = 0;
  EXPECT_EQ(Holder(), (TurnEntry{103, 3}));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(shared.Count, 18u);
}

TEST_F(TurnQueueTest, ALaterProcessWithTheSameIdIsAnotherLaunch) {
  Join(a);
  Leave(TurnEntry{a.ProcessId, 99});
  EXPECT_EQ(Holder(), a);
}

TEST_F(TurnQueueTest, AFullLineRefusesUntilItsDeadAreDropped) {
  for (std::uint32_t i = 1; i <= kMaxTurnEntries; ++i) ASSERT_EQ(Join(TurnEntry{100 + i, i}), JoinResult::Joined);
  EXPECT_EQ(Join(a), JoinResult::Full);
  EXPECT_FALSE(Contains(a));
  liveness[101] = Liveness::Dead;
  EXPECT_EQ(Join(a), JoinResult::Joined);
}

// A writer that died half-way, an older copy's layout, or bytes of another
// program under the same name: the copy is refused whole, and the launches
// that were waiting find themselves gone and join again, each at the end.
TEST_F(TurnQueueTest, ATableThatFailsItsChecksIsStartedAfresh) {
  Join(a);
  Join(b);
  const TurnTable sound = shared;
  struct Case {
    const char* name;
    std::function<void(TurnTable&)> spoil;
  };
  const Case cases[] = {
      {"torn write: count beyond the entries", [](TurnTable& t) { t.Count = kMaxTurnEntries + 7; }},
      {"torn write: an entry changed after the seal", [](TurnTable& t) { t.Entries[1].ProcessStart = 5; }},
      {"torn write: one entry more than sealed", [](TurnTable& t) { t.Count = 3; }},
      {"an older layout", [](TurnTable& t) { t.Magic = 0x544C4E31; }},
      {"a repeated entry, sealed",
       [](TurnTable& t) {
         t.Entries[1] = t.Entries[0];
         SealTable(t);
       }},
      {"an empty entry, sealed",
       [](TurnTable& t) {
         t.Entries[0] = TurnEntry{};
         SealTable(t);
       }},
      {"all ones", [](TurnTable& t) { std::fill_n(reinterpret_cast<unsigned char*>(&t), sizeof t, 0xFF); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shared = sound;
    c.spoil(shared);
    EXPECT_FALSE(Holder());
    EXPECT_FALSE(Contains(a));
    Join(b);
    Join(a);
    EXPECT_TRUE(IsFirst(b));
    Leave(b);
    EXPECT_TRUE(IsFirst(a));
    Leave(a);
  }
}

TEST_F(TurnQueueTest, SlotsPastTheCountAreNotTrusted) {
  Join(a);
  shared.Entries[5] = c;  // junk outside the checksum's cover
  Join(b);
  EXPECT_EQ(shared.Count, 2u);
  EXPECT_EQ(shared.Entries[2], TurnEntry{});
  EXPECT_EQ(shared.Entries[5], TurnEntry{});
}

}  // namespace
}  // namespace tavrino
