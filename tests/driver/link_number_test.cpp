// Entering the number: each byte typed into the search window, and a Tavrino
// that stops taking them.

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

TEST(RunLink, TypesEachByteAsItsUnsignedCode) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.Link(std::string("0 \x81\x40\xff-", 6));
  EXPECT_EQ(windows.CallsStartingWith({"SendCharacter"}),
            (Calls{"SendCharacter(4, 48)", "SendCharacter(4, 32)", "SendCharacter(4, 129)", "SendCharacter(4, 64)",
                   "SendCharacter(4, 255)", "SendCharacter(4, 45)"}));
}

TEST(RunLink, EmptyNumberTypesNothingAndStillSearches) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.Link("");
  EXPECT_EQ(windows.Count("SendCharacter"), 0);
  // The telephone field's pause and the one before the search button, back to back.
  const auto presses =
      windows.Timeline({"InjectMouseButton(Left, up, 190, 210)", "InjectMouseButton(Left, down, 210, 230)"});
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_GE(presses[1].second - presses[0].second, 200'000);
  EXPECT_LT(presses[1].second - presses[0].second, 200'000 + windows.YieldTakes);
  EXPECT_EQ(windows.Count("InjectMouseButton(Left, up, 210, 230)"), 1);
}

TEST(RunLink, TavrinoThatStopsAnsweringWhileTypedIsLeftWithoutWaitingForIt) {
  FakeTavrino t;
  t.windows.CharactersBeforeHang = 2;
  const LinkOutcome outcome = t.Link("0312");
  EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::StoppedResponding, "0312"));
  EXPECT_EQ(t.windows.CallsStartingWith({"SendCharacter"}),
            (Calls{"SendCharacter(4, 48)", "SendCharacter(4, 51)", "SendCharacter(4, 49) timed out"}));
  // Nothing pressed after the freeze, and the pin released without waiting.
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 6);
  const auto calls = t.windows.Calls();
  const auto release = std::find(calls.begin(), calls.end(), "SetWindowTopMostAsync(1, false)");
  ASSERT_NE(release, calls.end());
  EXPECT_EQ(Calls(release + 1, calls.end()), Calls{"ClearPinMark(1)"});
  EXPECT_TRUE(MessageMustStayOnTop(outcome));
}

}  // namespace
}  // namespace tavrino
