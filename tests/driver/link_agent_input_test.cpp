// The agent's own keyboard and mouse during a link: the press guard stops
// the link before its next press or character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/link.h"
#include "driver/link_checks.h"
#include "driver/link_outcome.h"
#include "driver/messages.h"
#include "driver/top_most_pin.h"
#include "tests/driver/link_test_calls.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using namespace link_test;

TEST(AgentInput, InputDuringTheLinkStopsItBeforeItsNextPressOrCharacter) {
  const struct {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    LinkStep stoppedBefore;
    int presses;
    int characters;
  } cases[] = {
      {"a key held while the number is typed",
       [](auto& t) {
         t.windows.OnSendCharacter = [&t] {
           if (t.windows.Count("SendCharacter") == 5) {
             t.windows.LastInput = t.windows.TickCount();
             t.windows.HeldDownPolls = 1000;
           }
         };
       },
       LinkStep::None, 3, 5},
      {"the mouse moved while the search screen opens",
       [](auto& t) {
         t.windows.OnInjectMouseButton = [&t] {
           if (t.windows.Count("InjectMouseButton") == 2) {
             t.windows.SetCursorPos(5, 5);
             t.windows.LastInput = t.windows.TickCount() + 300;
           }
         };
       },
       LinkStep::ClearButton, 1, 0},
      {"a key tapped long after the link's last press",
       [](auto& t) {
         t.windows.OnSendCharacter = [&t] {
           if (t.windows.Count("SendCharacter") == 2) t.windows.LastInput = t.windows.TickCount() + 2000;
         };
       },
       LinkStep::None, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    const LinkOutcome outcome = t.Link(kNumber);
    ASSERT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.Failure, LinkFailure::AgentInput);
    EXPECT_EQ(outcome.Step, c.stoppedBefore);
    EXPECT_EQ(Message(outcome),
              "連携中にキーボードかマウスが操作されたため、連携を中止しました。"
              "電話番号 0312345678 の顧客は手動で検索してください。");
    EXPECT_EQ(t.windows.Count("InjectMouseButton(Left, down"), c.presses);
    EXPECT_EQ(t.windows.Count("SendCharacter"), c.characters);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
  }
}

// The link's own pointer moves and presses count as input too, some of them
// a few milliseconds late (the echo of a move under Wine): they stop nothing.
TEST(AgentInput, TheLinksOwnInputAndItsEchoStopNothing) {
  FakeTavrino t;
  t.windows.OnInjectMouseButton = [&t] { t.windows.LastInput = t.windows.TickCount() + 3; };
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
}

// A loaded Tavrino under Wine handles the echo of the link's pointer move late,
// even putting the pointer back on the link's point before: with nothing held
// and the pointer on one of the link's points, that stops nothing.
TEST(AgentInput, ALateEchoOfTheLinksOwnPointerMoveStopsNothing) {
  FakeTavrino t;
  std::optional<std::pair<std::int32_t, std::int32_t>> firstPoint;
  t.windows.OnInjectMouseButton = [&t, &firstPoint] {
    const auto at = t.windows.CursorPos();
    if (!firstPoint) firstPoint = std::pair{at->X, at->Y};
    if (t.windows.Count("InjectMouseButton") == 4) {
      t.windows.SetCursorPos(firstPoint->first, firstPoint->second);
      t.windows.LastInput = t.windows.TickCount() + 600;
    }
  };
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
}

// The Enter key or the button that answered the prompt is still down as the
// link starts: its release comes before the first press and is not the agent's.
TEST(AgentInput, TheFirstPressWaitsForTheAnswersKeyToComeUp) {
  FakeTavrino t;
  t.windows.HeldDownPolls = 8;
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
  FakeTavrino quick;
  quick.Link(kNumber);
  const auto firstPress = [](const FakeTavrino& f) { return f.windows.Timeline({"InjectMouseButton"}).front().second; };
  EXPECT_GE(firstPress(t) - firstPress(quick), 70'000);
}

}  // namespace
}  // namespace tavrino
