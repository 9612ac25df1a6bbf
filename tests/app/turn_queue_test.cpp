/*
 * Checks who may go next in a queue kept in a plain table: joining order, dead launches, damaged
 * contents and a full line. Each test starts with a zeroed table. A process "dies" when its id
 * enters a set the queue's callback consults.
 */
#include "app/turn_queue.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrino {
namespace {

class TurnQueueTest : public testing::Test {
 protected:
  TurnTable table{};
  std::set<std::uint32_t> dead;
  // The set is read at call time, so a later insert counts at once.
  TurnQueue queue{table, [this](const TurnEntry& e) { return !dead.contains(e.ProcessId); }};
  const TurnEntry a{11, 1}, b{22, 2}, c{33, 3};
};

TEST_F(TurnQueueTest, TurnsComeInTheOrderTheyWereAskedFor) {
  ASSERT_TRUE(queue.Join(a));
  ASSERT_TRUE(queue.Join(b));
  ASSERT_TRUE(queue.Join(c));
  EXPECT_TRUE(queue.IsFirst(a));
  EXPECT_FALSE(queue.IsFirst(b));
  queue.Leave(a);
  EXPECT_TRUE(queue.IsFirst(b));
  EXPECT_FALSE(queue.IsFirst(c));
  queue.Leave(b);
  EXPECT_TRUE(queue.IsFirst(c));
}

TEST_F(TurnQueueTest, ALaunchThatDiedBlocksNobodyAndReordersNobody) {
  queue.Join(a);
  queue.Join(b);
  queue.Join(c);
  dead.insert(a.ProcessId);  // the holder was ended from outside
  EXPECT_EQ(queue.Holder(), b);
  dead.insert(b.ProcessId);  // so was the next waiter
  EXPECT_TRUE(queue.IsFirst(c));
  // Dead entries leave the table itself; only c remains.
  EXPECT_EQ(table.Count, 1u);
}

TEST_F(TurnQueueTest, ALaterProcessWithTheSameIdIsAnotherLaunch) {
  queue.Join(a);
  queue.Leave(TurnEntry{a.ProcessId, 99});
  EXPECT_EQ(queue.Holder(), a);
}

TEST_F(TurnQueueTest, ANewOrHalfWrittenTableIsMadeUsable) {
  EXPECT_FALSE(queue.Holder());  // zero-filled, as a new mapping is
  table.Magic = kTurnTableMagic;
  // The magic is valid here, so only the impossible count betrays the damage.
  table.Count = kMaxTurnEntries + 7;  // the writer died inside its update
  ASSERT_TRUE(queue.Join(a));
  EXPECT_TRUE(queue.IsFirst(a));
}

TEST_F(TurnQueueTest, AFullLineRefusesUntilItsDeadAreDropped) {
  for (std::uint32_t i = 1; i <= kMaxTurnEntries; ++i) ASSERT_TRUE(queue.Join(TurnEntry{100 + i, i}));
  EXPECT_FALSE(queue.Join(a));
  // Ids start at 100 + 1, so 101 is the first in line.
  dead.insert(101);
  EXPECT_TRUE(queue.Join(a));
}

}  // namespace
}  // namespace tavrino
