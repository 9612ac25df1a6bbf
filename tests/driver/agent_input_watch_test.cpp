// The agent's keyboard and mouse during a link, told by what the devices did
// (a scripted watch), and the last look just before the search press.

#include "driver/agent_input_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/link.h"
#include "driver/messages.h"
#include "tests/support/fake_physical_input.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

const std::string kNumber = "0312345678";
constexpr Point kSearch{210, 230};

std::vector<std::string> Notes(const LinkTrace& trace) {
  std::vector<std::string> notes;
  for (const TraceEvent& e : trace.Events()) {
    if (e.Type == TraceEvent::Kind::Note) notes.push_back(e.What);
  }
  return notes;
}

int SearchPresses(const FakeWindowSystem& windows) {
  return windows.Count("InjectMouseButton(Left, down, " + std::to_string(kSearch.X) + ", " + std::to_string(kSearch.Y) +
                       ")");
}

// A Tavrino whose telephone field is a control the link cannot read back, so
// that only the watch on the devices stands between the agent and the search.
struct WatchedLink {
  WatchedLink() {
    t.AddSearchControls();
    t.windows.Get(t.telField).ClassName = "TcxPhoneBox";
    t.windows.OnSendCharacter = [this] {
      if (++characters == actAfterCharacter && act) act(devices);
    };
    // The link's own presses, marked injected as Windows marks them; under
    // Wine (`unmarked`) they come back as a device's.
    t.windows.OnInjectMouseButton = [this] {
      if (++injections % 2 == 0) return;  // the release
      ++(unmarked ? devices.seen.ButtonPresses : devices.seen.InjectedButtonPresses);
    };
  }
  LinkOutcome Run() {
    const LinkOutcome outcome = RunLink(t.windows, t.settings, kNumber, trace, kAnswerWaitLimitMs, &devices);
    return outcome;
  }
  FakeTavrino t;
  FakePhysicalInput devices;
  LinkTrace trace;
  int characters = 0;
  int injections = 0;
  bool unmarked = false;
  int actAfterCharacter = 3;
  std::function<void(FakePhysicalInput&)> act;
};

TEST(AgentInputWatch, TheAgentsKeysAndButtonsStopTheLinkBeforeItsNextCharacter) {
  const struct {
    const char* name;
    std::function<void(FakePhysicalInput&)> act;
  } cases[] = {
      {"a quick tap of a key, down and up between two characters", [](FakePhysicalInput& d) { d.Key(); }},
      {"a click", [](FakePhysicalInput& d) { d.Button(); }},
      {"a turn of the wheel", [](FakePhysicalInput& d) { d.Button(); }},
      {"the pointer moved off the link's point", [](FakePhysicalInput& d) { d.Move(); }},
      {"a key pressed and held down",
       [](FakePhysicalInput& d) {
         d.Key();
         d.held = {'5'};
       }},
  };
  for (const auto& c : cases) {
    for (const bool unmarked : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (unmarked ? ", the link's presses unmarked" : ""));
      WatchedLink w;
      w.unmarked = unmarked;
      w.act = c.act;
      if (std::string(c.name).starts_with("the pointer")) {
        w.act = [&w](FakePhysicalInput& d) {
          d.Move();
          w.t.windows.CursorReadsOffBy = {300, 0};
        };
      }
      const LinkOutcome outcome = w.Run();
      EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::AgentInput, kNumber));
      EXPECT_EQ(w.t.windows.Count("SendCharacter"), 3);
      EXPECT_EQ(SearchPresses(w.t.windows), 0);
      EXPECT_FALSE(w.t.windows.Get(w.t.mainWindow).TopMost);
      EXPECT_EQ(w.devices.starts, 1);
      EXPECT_EQ(w.devices.stops, 1);
    }
  }
}

// Where the system names a device for the link's own presses (Wine), they
// are told by their count: a whole link runs, and one click more stops it.
TEST(AgentInputWatch, TheLinksOwnPressesAreNotTheAgentsWhereverTheSystemCountsThem) {
  for (const bool unmarked : {false, true}) {
    SCOPED_TRACE(unmarked ? "unmarked" : "marked injected");
    WatchedLink w;
    w.unmarked = unmarked;
    EXPECT_EQ(w.Run(), LinkOutcome::Linked());
    EXPECT_EQ(SearchPresses(w.t.windows), 1);
  }
}

// Injected input never reaches the watch: the link's own presses, its pointer
// moves, other programs' SendInput. What comes back as a device's move but
// leaves the pointer on one of the link's points (Wine's echo of the link's
// own move, late ones too, or where the pointer was before the link) is not
// the agent's.
TEST(AgentInputWatch, TheLinksOwnPointerComingBackIsNoInput) {
  for (const bool beforeTheLink : {false, true}) {
    SCOPED_TRACE(beforeTheLink ? "back where it was before the link" : "on the telephone field's point");
    WatchedLink w;
    w.act = [&w, beforeTheLink](FakePhysicalInput& d) {
      d.Move();
      if (beforeTheLink) w.t.windows.SetCursorPos(0, 0);
    };
    EXPECT_EQ(w.Run(), LinkOutcome::Linked());
    EXPECT_EQ(SearchPresses(w.t.windows), 1);
  }
}

// Caps Lock, Num Lock, カナ, 漢字, 英数, 半角/全角 and the like read "down"
// while their mode is on: a link with every one of them on runs whole, with
// no wait before its first press.
TEST(AgentInputWatch, LocksAndInputModesNeverCountAsHeld) {
  WatchedLink plain;
  ASSERT_EQ(plain.Run(), LinkOutcome::Linked());
  const auto unheld = plain.t.windows.Timeline({"InjectMouseButton(Left, down"});

  WatchedLink modes;
  modes.devices.held = {0x14, 0x15, 0x19, 0x1C, 0x1D, 0x90, 0x91, 0xF0, 0xF3, 0xF4};
  EXPECT_EQ(modes.Run(), LinkOutcome::Linked());
  EXPECT_EQ(modes.t.windows.Timeline({"InjectMouseButton(Left, down"}), unheld);
}

// The key or button that answered the prompt comes up within the wait; one
// held longer is the agent's.
TEST(AgentInputWatch, AKeyHeldSinceBeforeTheLinkIsWaitedForThenCounts) {
  WatchedLink released;
  released.devices.held = {0x0D};
  released.devices.heldPolls = 20;
  EXPECT_EQ(released.Run(), LinkOutcome::Linked());

  WatchedLink held;
  held.devices.held = {0x0D, 0x15};
  const LinkOutcome outcome = held.Run();
  EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::AgentInput, kNumber, LinkStep::MenuButton));
  EXPECT_EQ(held.t.windows.Count("InjectMouseButton"), 0);
}

// Started at the first press, ended with the link, however it ends; a link
// that halts before any press starts nothing.
TEST(AgentInputWatch, RunsFromTheFirstPressToTheEndOfTheLink) {
  const struct {
    const char* name;
    std::function<void(WatchedLink&)> arrange;
    int starts;
  } cases[] = {
      {"a whole link", [](WatchedLink&) {}, 1},
      {"a halt at the clear button", [](WatchedLink& w) { w.t.settings.StopStep = 2; }, 1},
      {"a halt at the menu button", [](WatchedLink& w) { w.t.settings.StopStep = 1; }, 0},
      {"no Tavrino", [](WatchedLink& w) { w.t.settings.MainClass = "Other"; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedLink w;
    c.arrange(w);
    w.Run();
    EXPECT_EQ(w.devices.starts, c.starts);
    EXPECT_EQ(w.devices.stops, c.starts);
    EXPECT_FALSE(w.devices.running);
  }
}

// Where the devices cannot be watched (the system refused it), the link tells
// the agent's input by its time, as it always did, and says so.
TEST(AgentInputWatch, ADeviceWatchThatCannotStartFallsBackToTheTimeOfInput) {
  WatchedLink w;
  w.devices.startWorks = false;
  w.act = [](FakePhysicalInput& d) { d.Key(); };  // unseen: the watch is not running
  EXPECT_EQ(w.Run(), LinkOutcome::Linked());
  const auto notes = Notes(w.trace);
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "agent's input: told by its time (the keyboard and mouse cannot be watched)"),
            notes.end());
}

// The waits of the search press (Tavrino handling the press before, its
// answer) come before the last look: what the agent did meanwhile, and the
// deadline, are looked at once they are over.
TEST(LastLook, ComesAfterEveryWaitOfTheSearchPress) {
  const struct {
    const char* name;
    std::function<void(WatchedLink&)> duringTheWait;
    LinkFailure failure;
  } cases[] = {
      {"the agent types while a slow Tavrino is waited for", [](WatchedLink& w) { w.devices.Key(); },
       LinkFailure::AgentInput},
      {"the deadline passes while a slow Tavrino is waited for",
       [](WatchedLink& w) { w.t.windows.Now += std::int64_t{kLinkDeadlineMs} * 1000; }, LinkFailure::NotResponding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedLink w;
    // The first wait of the search press: for Tavrino to have handled the
    // last character (the input-idle wait).
    bool waited = false;
    w.t.windows.OnCall = [&](const std::string& call) {
      if (!waited && w.characters == 10 && call.starts_with("WaitForOwnerInputIdle")) {
        waited = true;
        c.duringTheWait(w);
      }
    };
    const LinkOutcome outcome = w.Run();
    EXPECT_TRUE(waited);
    EXPECT_EQ(outcome, LinkOutcome::Failed(c.failure, kNumber, LinkStep::SearchButton));
    EXPECT_EQ(SearchPresses(w.t.windows), 0);
  }
}

// A text box read back after the waits: what the agent typed into it
// meanwhile is the agent's input, never a reason to type the number again.
TEST(LastLook, AFieldTheAgentTypedIntoIsTheAgentsInput) {
  WatchedLink w;
  w.t.windows.Get(w.t.telField).ClassName = "TEdit";
  bool waited = false;
  w.t.windows.OnCall = [&](const std::string& call) {
    if (!waited && w.characters == 10 && call.starts_with("WaitForOwnerInputIdle")) {
      waited = true;
      w.t.windows.Get(w.t.telField).Caption += "9";
      w.devices.Key();
    }
  };
  EXPECT_EQ(w.Run(), LinkOutcome::Failed(LinkFailure::AgentInput, kNumber, LinkStep::SearchButton));
  EXPECT_EQ(w.t.windows.Count("ReadText"), 1);
  EXPECT_EQ(w.t.windows.Count("SendCharacter"), 10);
  EXPECT_EQ(SearchPresses(w.t.windows), 0);
}

}  // namespace
}  // namespace tavrino
