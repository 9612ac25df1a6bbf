// Adaptive pacing ([PACING] ADAPTIVE=1): each pause replaced by a bounded
// wait for what it is for, the fixed pauses where the field cannot be read
// back or a bound passed, and the checks of the fixed mode kept.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/adaptive_pacing.h"
#include "driver/link.h"
#include "driver/link_outcome.h"
#include "tests/driver/link_test_calls.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using namespace link_test;

constexpr std::int64_t kMs = 1000;

struct AdaptiveTavrino : FakeTavrino {
  AdaptiveTavrino() {
    settings.Adaptive = true;
    AddSearchControls();
  }
  LinkOutcome Link(const std::string& telNo = "03") { return outcome = RunLink(windows, settings, telNo, trace); }
  // The search screen opens `delayUs` after the menu press is released.
  void SearchScreenOpensLate(std::int64_t delayUs) {
    windows.Get(searchWindow).ClassName = "TfrmSearchNotYet";
    windows.OnInjectMouseButton = [this] {
      if (!pressedAt) pressedAt = windows.Now;
    };
    windows.OnCall = [this, delayUs](const std::string&) {
      if (pressedAt && windows.Now >= *pressedAt + delayUs) windows.Get(searchWindow).ClassName = "TfrmSearch";
    };
  }
  // When each input began, after the first one (the menu press's release).
  std::vector<std::pair<std::string, std::int64_t>> Inputs() const {
    return windows.Timeline({"InjectMouseButton(Left, up", "SendCharacter"});
  }
  // The gaps between the inputs, in whole ms.
  std::vector<std::int64_t> GapsMs() const {
    const auto inputs = Inputs();
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < inputs.size(); ++i) gaps.push_back((inputs[i].second - inputs[i - 1].second) / kMs);
    return gaps;
  }
  std::int64_t At(const std::string& call) const {
    for (const auto& [what, when] : windows.Timeline({call})) return when;
    ADD_FAILURE() << "no call " << call;
    return 0;
  }

  LinkTrace trace;
  // When the press a case's script reacts to was made, and whether its effect came.
  std::optional<std::int64_t> pressedAt;
  bool effectDone = false;
};

const std::vector<std::int64_t> kFixedGaps = {500, 100, 100, 50, 150};

TEST(AdaptivePacing, PlaysTheSameInputsBackToBack) {
  AdaptiveTavrino adaptive;
  adaptive.Link("03");
  ASSERT_EQ(adaptive.outcome.Result, LinkOutcome::Kind::Linked);
  FakeTavrino fixed;
  fixed.AddSearchControls();
  fixed.Link("03");
  // What Tavrino receives is the same; only the time between differs.
  EXPECT_EQ(adaptive.windows.CallsStartingWith(kChanges), fixed.windows.CallsStartingWith(kChanges));
  EXPECT_EQ(adaptive.GapsMs(), (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(adaptive.windows.Count("Pause"), 0);
  EXPECT_EQ(adaptive.windows.Get(adaptive.telField).Caption, "03");
  EXPECT_TRUE(HasNote(adaptive.trace, "telephone field: matched"));
}

// With the search screen up already there is no menu press: the clear press
// comes first, and the waits after it are the same.
TEST(AdaptivePacing, SearchScreenUpAlready) {
  AdaptiveTavrino t;
  t.AddSecondMenuWindow();
  t.Link("03");
  ASSERT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
  EXPECT_EQ(PressesAt(t.windows, kClear), 1);
  EXPECT_EQ(t.GapsMs(), (std::vector<std::int64_t>{0, 0, 0, 0}));
  EXPECT_EQ(t.windows.Get(t.telField).Caption, "03");
}

TEST(AdaptivePacing, FixedPausesWithoutTheSetting) {
  for (const bool adaptive : {false, true}) {
    SCOPED_TRACE(adaptive ? "ADAPTIVE=1" : "ADAPTIVE=0");
    AdaptiveTavrino t;
    t.settings.Adaptive = adaptive;
    t.Link("03");
    ASSERT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
    EXPECT_EQ(t.GapsMs() == kFixedGaps, !adaptive);
    // The waits of this mode ask what the fixed mode never asks.
    EXPECT_EQ(t.windows.Count("KeyboardFocusOf") > 0, adaptive);
  }
}

// Each wait ends as soon as what it waits for is seen, and the input after
// it follows at once.
TEST(AdaptivePacing, EachWaitEndsWhenItsThingIsSeen) {
  struct Case {
    const char* name;
    std::function<void(AdaptiveTavrino&)> arrange;
    const char* before;  // the input that waited
    const char* after;   // the input it waited after
    std::int64_t seenAfterUs;
  };
  const std::vector<Case> cases = {
      {"a search screen that opens 900 ms after the menu press", [](auto& t) { t.SearchScreenOpensLate(900 * kMs); },
       "InjectMouseButton(Left, down, 170, 190)", "InjectMouseButton(Left, up, 130, 150)", 900 * kMs},
      {"a field the clear button empties 40 ms late",
       [](auto& t) {
         t.windows.Get(t.telField).Caption = "0398765432";
         t.windows.FieldClearedBy = kNoWindow;
         t.windows.OnInjectMouseButton = [&t] {
           const auto up = t.windows.CallsStartingWith({"InjectMouseButton(Left, up, 170, 190)"});
           if (!up.empty() && !t.pressedAt) t.pressedAt = t.windows.Now;
         };
         t.windows.OnCall = [&t](const std::string&) {
           if (t.pressedAt && t.windows.Now >= *t.pressedAt + 40 * kMs && !t.effectDone) {
             t.windows.Get(t.telField).Caption = "";
             t.effectDone = true;
           }
         };
       },
       "InjectMouseButton(Left, down, 190, 210)", "InjectMouseButton(Left, up, 170, 190)", 40 * kMs},
      {"a field that takes the focus 30 ms after its press",
       [](auto& t) {
         t.windows.FocusFollowsPress = false;
         t.windows.OnInjectMouseButton = [&t] {
           const auto up = t.windows.CallsStartingWith({"InjectMouseButton(Left, up, 190, 210)"});
           if (!up.empty() && !t.pressedAt) t.pressedAt = t.windows.Now;
         };
         t.windows.OnCall = [&t](const std::string&) {
           if (t.pressedAt && t.windows.Now >= *t.pressedAt + 30 * kMs) t.windows.Focus = t.telField;
         };
       },
       "SendCharacter(4, 48)", "InjectMouseButton(Left, up, 190, 210)", 30 * kMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveTavrino t;
    c.arrange(t);
    t.Link("03");
    ASSERT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked)
        << static_cast<int>(t.outcome.Failure) << " " << ::testing::PrintToString(Notes(t.trace));
    const std::int64_t waited = t.At(c.before) - t.At(c.after);
    EXPECT_GE(waited, c.seenAfterUs);
    // Seen within a poll of a millisecond and the press's own checks.
    EXPECT_LT(waited, c.seenAfterUs + 3 * kMs);
    EXPECT_EQ(t.windows.Get(t.telField).Caption, "03");
    for (const auto& note : Notes(t.trace)) EXPECT_EQ(note.find("adaptive pacing"), std::string::npos) << note;
  }
}

// At a bound the link notes it and holds the fixed pauses from there; a
// search screen that never opens ends in its own message.
TEST(AdaptivePacing, EachBoundThenTheFixedPauses) {
  struct Case {
    const char* name;
    std::function<void(AdaptiveTavrino&)> arrange;
    LinkOutcome::Kind result;
    const char* note;
    const char* waitedBefore;  // the input held by the bound
    const char* waitedAfter;
    std::int64_t boundUs;
    std::vector<std::int64_t> gapsAfter;  // the gaps after the bound's input, in ms
  };
  const std::vector<Case> cases = {
      {"no search screen",
       [](auto& t) { t.SearchScreenOpensLate(kSecondUs * 3600); },
       LinkOutcome::Kind::Failed,
       "adaptive pacing: the search screen not seen within 3000 ms; the fixed pauses for the rest of this link",
       nullptr,
       nullptr,
       0,
       {}},
      {"a field the clear button never empties",
       [](auto& t) {
         t.windows.Get(t.telField).Caption = "0398765432";
         t.windows.FieldClearedBy = kNoWindow;
         // The second typing's clear empties it, so that the field check sees
         // what was typed.
       },
       LinkOutcome::Kind::Failed,
       "adaptive pacing: the telephone field empty not seen within 1000 ms; the fixed pauses for the rest of this link",
       "InjectMouseButton(Left, down, 190, 210)",
       "InjectMouseButton(Left, up, 170, 190)",
       1000 * kMs,
       {1000, 100, 50, 150}},
      {"a field that never takes the focus",
       [](auto& t) { t.windows.FocusFollowsPress = false; },
       LinkOutcome::Kind::Linked,
       "adaptive pacing: the keyboard focus on the telephone field not seen within 1000 ms; the fixed pauses for the "
       "rest of this link",
       "SendCharacter(4, 48)",
       "InjectMouseButton(Left, up, 190, 210)",
       1000 * kMs,
       {0, 1000, 50, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveTavrino t;
    c.arrange(t);
    t.Link("03");
    EXPECT_EQ(t.outcome.Result, c.result);
    EXPECT_TRUE(HasNote(t.trace, c.note));
    if (!c.waitedBefore) {
      EXPECT_EQ(t.outcome.Failure, LinkFailure::SearchScreenMissing);
      EXPECT_EQ(PressesAt(t.windows, kClear), 0);
      const auto released = t.windows.Timeline({"InjectMouseButton(Left, up"});
      ASSERT_EQ(released.size(), 1u);
      const std::int64_t lookedUntil = t.windows.Timeline({R"(FindChildWindow(2, "TfrmSearch")"}).back().second;
      EXPECT_GE(lookedUntil - released[0].second, 3000 * kMs);
      EXPECT_LT(lookedUntil - released[0].second, 3005 * kMs);
      EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
      continue;
    }
    const std::int64_t waited = t.At(c.waitedBefore) - t.At(c.waitedAfter);
    EXPECT_GE(waited, c.boundUs);
    EXPECT_LT(waited, c.boundUs + 3 * kMs);
    const auto gaps = t.GapsMs();
    ASSERT_GE(gaps.size(), 1 + c.gapsAfter.size());
    EXPECT_EQ(std::vector<std::int64_t>(gaps.begin() + 1, gaps.begin() + 1 + c.gapsAfter.size()), c.gapsAfter);
  }
}

// Only the field check can tell what a wait missed: a link that cannot read
// the field back holds the fixed pauses once the search screen is found.
TEST(AdaptivePacing, FixedPausesWhereTheFieldCannotBeReadBack) {
  struct Case {
    const char* name;
    std::function<void(AdaptiveTavrino&)> arrange;
    const char* note;
  };
  const std::vector<Case> cases = {
      {"no text box under the telephone point",
       [](auto& t) {
         t.windows.Get(t.telField).ClassName = "TPanel";
         t.windows.TypedField = kNoWindow;
       },
       "adaptive pacing: the telephone field cannot be read back; the fixed pauses for the rest of this link"},
      {"VERIFY=0", [](auto& t) { t.settings.Verify = VerifyMode::Off; },
       "adaptive pacing: the telephone field is not checked (VERIFY=0); the fixed pauses for the rest of this link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveTavrino t;
    c.arrange(t);
    t.Link("03");
    ASSERT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
    EXPECT_TRUE(HasNote(t.trace, c.note));
    // The menu press was waited for; from the clear press on, the fixed pauses.
    const std::vector<std::int64_t> expected = {0, 100, 100, 50, 150};
    EXPECT_EQ(t.GapsMs(), expected);
    EXPECT_EQ(t.windows.Count("KeyboardFocusOf"), 0);
  }
}

// A character lost on the way is caught by the field check, and the number is
// typed once more with the same waits.
TEST(AdaptivePacing, ALostCharacterIsTypedOnceMore) {
  AdaptiveTavrino t;
  t.windows.LoseCharacter = 2;
  t.Link(kNumber);
  ASSERT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
  EXPECT_TRUE(HasNote(t.trace, "telephone field: retyped and matched"));
  EXPECT_EQ(PressesAt(t.windows, kClear), 2);
  EXPECT_EQ(PressesAt(t.windows, kSearch), 1);
  EXPECT_EQ(t.windows.Get(t.telField).Caption, kNumber);
  for (const std::int64_t gap : t.GapsMs()) EXPECT_EQ(gap, 0);
}

// Every check of the fixed mode stays: Tavrino asked before each press, and
// a Tavrino that stops answering after the telephone press gets no character.
TEST(AdaptivePacing, KeepsTheChecksBeforeEachInput) {
  AdaptiveTavrino t;
  t.windows.OnInjectMouseButton = [&t] {
    if (!t.windows.CallsStartingWith({"InjectMouseButton(Left, up, 190, 210)"}).empty()) t.windows.Responding = false;
  };
  t.Link("03");
  EXPECT_EQ(t.outcome.Failure, LinkFailure::NotResponding);
  EXPECT_EQ(t.windows.Count("SendCharacter"), 0);

  AdaptiveTavrino healthy;
  healthy.Link("03");
  FakeTavrino fixed;
  fixed.AddSearchControls();
  fixed.Link("03");
  // The press guard asks as often as in the fixed mode, and once more before
  // the characters.
  EXPECT_EQ(healthy.windows.Count("IsResponding"), fixed.windows.Count("IsResponding") + 1);
  EXPECT_EQ(healthy.windows.Count("WindowAtPoint"), fixed.windows.Count("WindowAtPoint") + 1);
}

}  // namespace
}  // namespace tavrino
