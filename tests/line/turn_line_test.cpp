#include "line/turn_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavrino {
namespace {

// The session's shared objects: one table, one lock, and the signs of life of
// the launches that announced themselves.
struct Session {
  TurnTable table{};  // zero-filled, as a new mapping is
  bool usable = true;
  bool lockComes = true;
  bool locked = false;
  std::map<std::uint32_t, bool> announced;  // by process id: alive
  std::vector<std::uint32_t> squatted;      // names someone else holds
  std::map<std::uint32_t, Liveness> told;   // liveness that differs from the signs of life
  std::uint32_t pressing = 0;               // the process that holds the sign that a link presses
  std::vector<std::string> calls;
};

class FakeObjects : public TurnLineObjects {
 public:
  FakeObjects(Session& session, std::uint32_t processId) : m_session(session), m_processId(processId) {}
  bool Usable() override { return m_session.usable; }
  bool Lock(std::uint32_t) override {
    if (!m_session.lockComes || m_session.locked) return false;
    m_session.locked = true;
    return true;
  }
  void Unlock() override { m_session.locked = false; }
  TurnTable Read() override {
    EXPECT_TRUE(m_session.locked) << "read without the lock";
    return m_session.table;
  }
  void Write(const TurnTable& table) override {
    EXPECT_TRUE(m_session.locked) << "written without the lock";
    m_session.calls.push_back("Write " + std::to_string(m_processId));
    m_session.table = table;
  }
  bool Announce() override {
    if (std::count(m_session.squatted.begin(), m_session.squatted.end(), m_processId)) return false;
    m_session.calls.push_back("Announce " + std::to_string(m_processId));
    m_session.announced[m_processId] = true;
    return true;
  }
  void Withdraw() override {
    m_session.calls.push_back("Withdraw " + std::to_string(m_processId));
    m_session.announced[m_processId] = false;
  }
  Liveness LivenessOf(const LaunchId& launch) override {
    if (const auto told = m_session.told.find(launch.ProcessId); told != m_session.told.end()) return told->second;
    const auto found = m_session.announced.find(launch.ProcessId);
    return found != m_session.announced.end() && found->second ? Liveness::Alive : Liveness::Dead;
  }
  // A launch that ended let go of it with its process.
  bool TakePressing() override {
    const std::uint32_t holder = m_session.pressing;
    if (holder != 0 && holder != m_processId && LivenessOf(LaunchId{holder, 7}) != Liveness::Dead) return false;
    m_session.pressing = m_processId;
    return true;
  }
  void ReleasePressing() override {
    if (m_session.pressing == m_processId) m_session.pressing = 0;
  }

 private:
  Session& m_session;
  std::uint32_t m_processId;
};

// One launch: its objects and its place in the line.
struct Launcher {
  Launcher(Session& session, std::uint32_t processId)
      : objects(session, processId), line(objects, LaunchId{processId, 7}) {}
  FakeObjects objects;
  TurnLine line;
};

class TurnLineTest : public testing::Test {
 protected:
  Launcher& Launch(std::uint32_t processId) {
    launches.push_back(std::make_unique<Launcher>(session, processId));
    return *launches.back();
  }
  Session session;
  std::vector<std::unique_ptr<Launcher>> launches;
};

TEST_F(TurnLineTest, LinksTakeTheirTurnsInTheOrderTheyAskedAndLeavingHandsItOn) {
  Launcher& a = Launch(11);
  Launcher& b = Launch(22);
  EXPECT_EQ(a.line.Poll(), TurnPoll::Ours);
  EXPECT_EQ(b.line.Poll(), TurnPoll::NotYet);
  EXPECT_TRUE(b.line.AnotherHoldsTheTurn());
  EXPECT_FALSE(a.line.AnotherHoldsTheTurn());
  a.line.Leave();
  EXPECT_EQ(b.line.Poll(), TurnPoll::Ours);
  b.line.Leave();
  EXPECT_FALSE(a.line.AnotherHoldsTheTurn());  // a prompt may come forward now
  EXPECT_EQ(session.table.Count, 0u);
}

// Nobody may drop an entry whose launch has not said it is alive yet.
TEST_F(TurnLineTest, ALaunchIsAliveBeforeItIsInTheLine) {
  Launcher& a = Launch(11);
  a.line.Poll();
  EXPECT_EQ(session.calls, (std::vector<std::string>{"Announce 11", "Write 11"}));
}

// A lock that never comes never means "alone": the launch keeps asking until
// its turn's time runs out, the prompt stays back, and nothing is swept.
TEST_F(TurnLineTest, ALockThatNeverComesFailsClosed) {
  Launcher& a = Launch(11);
  session.lockComes = false;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.line.Poll(), TurnPoll::NotYet);
  EXPECT_TRUE(a.line.AnotherHoldsTheTurn());
  bool swept = false;
  EXPECT_FALSE(a.line.WithLock([&](const LivenessFunction&) { swept = true; }));
  EXPECT_FALSE(swept);

  // Leaving without the lock: its sign of life goes, so the others drop it.
  a.line.Leave();
  EXPECT_FALSE(session.announced[11]);
  session.lockComes = true;
  Launcher& b = Launch(22);
  EXPECT_EQ(b.line.Poll(), TurnPoll::Ours);
}

// A lock taken by another launch for a moment is "not yet" too.
TEST_F(TurnLineTest, ALockHeldElsewhereIsNotYet) {
  Launcher& a = Launch(11);
  session.locked = true;
  EXPECT_EQ(a.line.Poll(), TurnPoll::NotYet);
  session.locked = false;
  EXPECT_EQ(a.line.Poll(), TurnPoll::Ours);
}

TEST_F(TurnLineTest, ALineThatCannotBeJoinedRefusesAtOnce) {
  const struct {
    const char* name;
    std::function<void(Session&)> arrange;
  } cases[] = {
      {"the shared objects could not be made or opened", [](Session& s) { s.usable = false; }},
      {"the launch's sign of life is squatted", [](Session& s) { s.squatted.push_back(11); }},
      {"the line is full of live launches",
       [](Session& s) {
         for (std::uint32_t i = 0; i < kMaxTurnEntries; ++i) {
           s.table.Entries[i] = LaunchId{1000 + i, 7};
           s.announced[1000 + i] = true;
         }
         s.table.Count = kMaxTurnEntries;
         SealTable(s.table);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    c.arrange(s);
    const TurnTable before = s.table;
    Launcher a(s, 11);
    EXPECT_EQ(a.line.Poll(), TurnPoll::Refused);
    EXPECT_EQ(s.table.Count, before.Count);
    EXPECT_EQ(std::count(s.table.Entries, s.table.Entries + s.table.Count, LaunchId{11, 7}), 0);
    a.line.Leave();
    EXPECT_FALSE(s.announced[11]);
  }
}

// Bytes of another program under the same name, or a writer that died half
// way: the launches start a fresh line instead of trusting them.
TEST_F(TurnLineTest, ASquattedOrCorruptTableIsStartedAfresh) {
  std::fill_n(reinterpret_cast<unsigned char*>(&session.table), sizeof session.table, 0x5A);
  Launcher& a = Launch(11);
  Launcher& b = Launch(22);
  EXPECT_EQ(a.line.Poll(), TurnPoll::Ours);
  EXPECT_EQ(b.line.Poll(), TurnPoll::NotYet);
  EXPECT_EQ(ValidatedTable(session.table).Count, 2u);

  // Corrupted again (one bit) while a links: b joins again and is first in
  // the fresh table, but gets no turn beside a, which never looks at the line
  // while it links.
  session.table.Entries[0].ProcessStart ^= 1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.line.Poll(), TurnPoll::NotYet);
  EXPECT_EQ(ValidatedTable(session.table).Count, 1u);
  a.line.Leave();
  EXPECT_EQ(b.line.Poll(), TurnPoll::Ours);
}

// The sign that a link is pressing is the session's, whatever the version of
// the copy holding it: a launch first in line waits while another holds it,
// and gets it as soon as that one lets go, or ends (its process's end lets go).
TEST_F(TurnLineTest, NoTurnWhileAnotherLaunchPresses) {
  Launcher& a = Launch(11);
  session.pressing = 99;  // a copy of another version, linking
  session.told[99] = Liveness::Alive;
  EXPECT_EQ(a.line.Poll(), TurnPoll::NotYet);
  EXPECT_EQ(a.line.Poll(), TurnPoll::NotYet);
  session.pressing = 0;
  EXPECT_EQ(a.line.Poll(), TurnPoll::Ours);
  EXPECT_EQ(session.pressing, 11u);
  EXPECT_EQ(a.line.Poll(), TurnPoll::Ours);  // held already
  a.line.Leave();
  EXPECT_EQ(session.pressing, 0u);
  // A launch that waited and gave up never held it.
  Launcher& b = Launch(22);
  Launcher& c = Launch(33);
  EXPECT_EQ(b.line.Poll(), TurnPoll::Ours);
  EXPECT_EQ(c.line.Poll(), TurnPoll::NotYet);
  c.line.Leave();
  EXPECT_EQ(session.pressing, 22u);
}

// The entry of a launch that ended (killed, crashed: its sign of life went
// with its process) is dropped, however its process id is used since; one
// whose life cannot be told keeps the turn.
TEST_F(TurnLineTest, ADeadEntryIsDroppedAndAnUntellableOneKeepsItsTurn) {
  Launcher& a = Launch(11);
  Launcher& b = Launch(22);
  a.line.Poll();
  b.line.Poll();
  session.told[11] = Liveness::Unknown;
  EXPECT_EQ(b.line.Poll(), TurnPoll::NotYet);
  session.told[11] = Liveness::Dead;
  EXPECT_EQ(b.line.Poll(), TurnPoll::Ours);
}

// The sweep of stale pins runs under the lock, and asks about each mark's
// maker by its sign of life; our own launch counts as alive.
TEST_F(TurnLineTest, TheSweepRunsUnderTheLockWithEachMakersLife) {
  Launcher& a = Launch(11);
  Launcher& b = Launch(22);
  b.line.Poll();
  std::vector<Liveness> seen;
  EXPECT_TRUE(a.line.WithLock([&](const LivenessFunction& liveness) {
    EXPECT_TRUE(session.locked);
    seen = {liveness(LaunchId{11, 7}), liveness(LaunchId{22, 7}), liveness(LaunchId{33, 7})};
  }));
  EXPECT_EQ(seen, (std::vector<Liveness>{Liveness::Alive, Liveness::Alive, Liveness::Dead}));
  EXPECT_FALSE(session.locked);
}

}  // namespace
}  // namespace tavrino
