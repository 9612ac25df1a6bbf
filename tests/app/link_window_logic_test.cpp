#include "app/link_window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/link_retry.h"
#include "driver/messages.h"

namespace tavrino {
namespace {

// Records what the link window and the runner were asked to do, in order, as
// a user would see it. `link` plays the part of the driver and may raise
// events itself, as the driver's event processing does.
class FakeView : public LinkPromptView, public LinkRunner {
 public:
  std::string telNo = "0312345678";
  // Launch argument 1 when it is no telephone number.
  std::optional<std::string> refused;
  LinkSettings settings;
  std::function<void()> link;
  LinkOutcome outcome = LinkOutcome::Linked();
  TurnResult turn = TurnResult::Granted;
  std::function<void()> whileWaiting;
  bool anotherHoldsTurn = false;
  bool opaqueThrows = false;
  bool countdownThrows = false;
  std::optional<std::uint32_t> idle;  // how long the keyboard and mouse have been still
  // [MESSAGES] RETRY and [NUMBER] REPEAT_SEC.
  bool retry = false;
  std::int32_t repeatSec = 0;
  // The outcomes of the links one after the other; `outcome` once they run out.
  std::vector<LinkOutcome> outcomes;
  // The agent's answers to the boxes that offer 再試行, in order; キャンセル
  // once they run out. Each may act on the logic while the box is up.
  std::vector<std::function<bool()>> retryAnswers;
  // The numbers whose search the session's last links opened within the window.
  std::vector<std::string> recentlyOpened;
  std::vector<std::string> calls;

  // The launch these fields describe.
  Launch MakeLaunch() const {
    Launch launch;
    launch.TelNo = refused ? std::string() : telNo;
    launch.Argument = refused.value_or(telNo);
    launch.NumberRefused = refused.has_value();
    launch.Settings = settings;
    launch.Messages.Retry = retry;
    launch.Number.RepeatSec = repeatSec;
    return launch;
  }
  void SetTelNoText(const std::string& text) override { calls.push_back("SetTelNoText " + text); }
  void HidePromptControls() override { calls.push_back("HidePromptControls"); }
  void MakeOpaque() override {
    if (opaqueThrows) throw std::runtime_error("opaque");
    calls.push_back("MakeOpaque");
  }
  void StartCountdown(std::uint32_t milliseconds) override {
    if (countdownThrows) throw std::runtime_error("countdown");
    calls.push_back("StartCountdown " + std::to_string(milliseconds));
  }
  LinkOutcome RunLink(const LinkSettings&, const std::string& number) override {
    calls.push_back("RunLink " + number);
    if (link) link();
    calls.push_back("LinkReturned");
    if (outcomes.empty()) return outcome;
    const LinkOutcome next = outcomes.front();
    outcomes.erase(outcomes.begin());
    return next;
  }
  bool SearchOpenedWithin(const std::string& number, std::int32_t withinSec) override {
    calls.push_back("SearchOpenedWithin " + std::to_string(withinSec));
    return std::find(recentlyOpened.begin(), recentlyOpened.end(), number) != recentlyOpened.end();
  }
  void NoteSearchOpened(const std::string& number) override {
    calls.push_back("NoteSearchOpened " + number);
    recentlyOpened = {number};
  }
  bool ShowFailureOfferingRetry(const LinkOutcome& failure) override {
    calls.push_back("ShowErrorOfferingRetry " + MessageOf(failure, [](const std::string& text) { return text; }));
    if (retryAnswers.empty()) return false;
    const auto answer = retryAnswers.front();
    retryAnswers.erase(retryAnswers.begin());
    return answer();
  }
  void StopCountdown() override { calls.push_back("StopCountdown"); }
  void ShowPromptWithoutActivation() override { calls.push_back("ShowPromptWithoutActivation"); }
  void BringPromptForward() override { calls.push_back("BringPromptForward"); }
  void StartStillInputTimer(std::uint32_t milliseconds) override {
    calls.push_back("StartStillInputTimer " + std::to_string(milliseconds));
  }
  std::optional<std::uint32_t> InputIdleMilliseconds() override { return idle; }
  void StartOtherLinkEndedAgainTimer(std::uint32_t milliseconds) override {
    calls.push_back("StartOtherLinkEndedAgainTimer " + std::to_string(milliseconds));
  }
  TurnResult WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) override {
    calls.push_back("WaitForTurn " + std::to_string(limitMs));
    if (whileWaiting) whileWaiting();
    return giveUp() ? TurnResult::GaveUp : turn;
  }
  void ReleaseTurn() override { calls.push_back("ReleaseTurn"); }
  bool AnotherLinkHoldsTurn() override { return anotherHoldsTurn; }
  void ShowFailure(const LinkOutcome& failure) override {
    calls.push_back("ShowError " + MessageOf(failure, [](const std::string& text) { return text; }));
  }
  void EndProgram() override { calls.push_back("EndProgram"); }
};

class LinkWindowLogicTest : public testing::Test {
 protected:
  // Made with the first use, from the view's number and settings then.
  LinkWindowLogic& Logic() {
    if (!logic) logic.emplace(view, view, view.MakeLaunch());
    return *logic;
  }
  // The first activation, as at start-up; returns the calls made then.
  std::vector<std::string> Start() {
    Logic().OnActivate();
    return view.calls;
  }
  void Confirmation(std::int32_t waitSec = 30) {
    view.settings.AutoLink = false;
    view.settings.WaitSec = waitSec;
  }

  FakeView view;
  std::optional<LinkWindowLogic> logic;
};

using Calls = std::vector<std::string>;

TEST_F(LinkWindowLogicTest, TakesNumberAndSettingsFromTheLaunchAndWaitsForActivation) {
  view.settings.MainClass = "TMain";
  EXPECT_EQ(Logic().TelNo(), "0312345678");
  EXPECT_EQ(Logic().Settings().MainClass, "TMain");
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(LinkWindowLogicTest, AutomaticModeHidesLinksAndEnds) {
  EXPECT_EQ(Start(), (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000", "RunLink 0312345678",
                            "LinkReturned", "ReleaseTurn", "EndProgram"}));
}

TEST_F(LinkWindowLogicTest, NoNumberShowsMessageThenEnds) {
  for (const bool autoLink : {true, false}) {
    SCOPED_TRACE(autoLink ? "automatic" : "confirmation");
    FakeView v;
    v.telNo = "";
    v.settings.AutoLink = autoLink;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(v.calls, (Calls{"SetTelNoText ", std::string("ShowError ") + kMessageNoTelNo, "EndProgram"}));
  }
}

// What is no telephone number is said before the prompt and the turn, with the
// start of what arrived, and nothing else happens.
TEST_F(LinkWindowLogicTest, ARefusedNumberShowsItsMessageBeforePromptOrTurn) {
  for (const bool autoLink : {true, false}) {
    SCOPED_TRACE(autoLink ? "automatic" : "confirmation");
    FakeView v;
    v.refused = "Files\\TavrinoLink\\TavrinoLink.exe";
    v.settings.AutoLink = autoLink;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    std::string message = kMessageNumberRefused;
    message.replace(message.find(kTelNoPlaceholder), std::string(kTelNoPlaceholder).size(),
                    "Files\\TavrinoLink\\TavrinoLink.ex");
    EXPECT_EQ(v.calls, (Calls{"SetTelNoText ", "ShowError " + message, "EndProgram"}));
    EXPECT_EQ(l.Outcome(), LinkOutcome::Failed(LinkFailure::NumberRefused, "Files\\TavrinoLink\\TavrinoLink.ex"));
  }
}

TEST_F(LinkWindowLogicTest, ActsOnFirstActivationOnly) {
  Confirmation();
  Start();
  view.calls.clear();
  Logic().OnActivate();  // the error box closed, or the user came back from another program
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(LinkWindowLogicTest, ActivationDuringAutomaticLinkStartsNothing) {
  int links = 0;
  view.link = [&] {
    ++links;
    Logic().OnActivate();
  };
  Start();
  EXPECT_EQ(links, 1);
}

TEST_F(LinkWindowLogicTest, ConfirmationModeShowsPromptAndStartsCountdown) {
  Confirmation(5);
  EXPECT_EQ(Start(), (Calls{"SetTelNoText 0312345678", "MakeOpaque", "StartCountdown 5000"}));
  EXPECT_FALSE(Logic().EndRequested());
}

TEST(CountdownMilliseconds, NeverShortOrWrapped) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int32_t waitSec;
    std::optional<std::uint32_t> expected;
  } cases[] = {
      {30, 30000u},
      {1, 1000u},
      {0, std::nullopt},   // 0 means never
      {-1, std::nullopt},  // wrapped, it was a countdown of 49 days
      {kMin, std::nullopt},
      {2147483, 2147483000u},   // the largest that fits, and the longest a system timer holds
      {2147484, std::nullopt},  // wrapped, a negative count
      {4294967, std::nullopt},  // beyond what a system timer holds: it would close early
      {4294968, std::nullopt},  // wrapped, it closed after 0.7 s
      {8589935, std::nullopt},  // wrapped, 1 s
      {kMax, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waitSec);
    EXPECT_EQ(CountdownMilliseconds(c.waitSec), c.expected);
  }
}

TEST_F(LinkWindowLogicTest, NoCountdownWhenWaitSecMeansNever) {
  for (const std::int32_t waitSec : {0, -1, 2147484, 4294968}) {
    SCOPED_TRACE(waitSec);
    FakeView v;
    v.settings.AutoLink = false;
    v.settings.WaitSec = waitSec;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(v.calls.back(), "MakeOpaque");
  }
}

// Every way to close the prompt other than Yes.
const struct {
  const char* name;
  void (LinkWindowLogic::*event)();
} kCloseEvents[] = {
    {"No or Esc", &LinkWindowLogic::OnNo},
    {"close box", &LinkWindowLogic::OnCloseBox},
    {"countdown", &LinkWindowLogic::OnTimer},
};

TEST_F(LinkWindowLogicTest, PromptAnswers) {
  // Every way to answer the prompt other than Yes ends without linking.
  for (const auto& c : kCloseEvents) {
    SCOPED_TRACE(c.name);
    FakeView v;
    v.settings.AutoLink = false;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    v.calls.clear();
    (l.*c.event)();
    EXPECT_EQ(v.calls, (Calls{"EndProgram"}));
  }
}

TEST_F(LinkWindowLogicTest, YesLinksThenEnds) {
  Confirmation();
  Start();
  view.calls.clear();
  Logic().OnYes();
  // The countdown stops: the agent waits for the link's answer now.
  EXPECT_EQ(view.calls, (Calls{"StopCountdown", "WaitForTurn 60000", "RunLink 0312345678", "LinkReturned",
                               "ReleaseTurn", "EndProgram"}));
}

TEST_F(LinkWindowLogicTest, AFailedLinkShowsItsMessageAfterTheLinkThenEnds) {
  for (const bool autoLink : {true, false}) {
    SCOPED_TRACE(autoLink ? "automatic" : "confirmation");
    FakeView v;
    v.settings.AutoLink = autoLink;
    v.outcome = LinkOutcome::Failed(LinkFailure::NotVisible, "0312345678");
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    if (!autoLink) l.OnYes();
    // The turn goes to the next caller before the box waits for OK.
    const Calls tail(v.calls.end() - 5, v.calls.end());
    EXPECT_EQ(tail, (Calls{"RunLink 0312345678", "LinkReturned", "ReleaseTurn",
                           std::string("ShowError ") + kMessageNotVisible, "EndProgram"}));
  }
}

TEST_F(LinkWindowLogicTest, YesDuringLinkStartsNoSecondLink) {
  Confirmation();
  Start();
  int links = 0;
  view.link = [&] {
    ++links;
    Logic().OnYes();
    Logic().OnYes();
  };
  Logic().OnYes();
  EXPECT_EQ(links, 1);
  EXPECT_TRUE(Logic().EndRequested());
}

TEST_F(LinkWindowLogicTest, CloseDuringLinkLetsLinkRunOnThenEnds) {
  for (const auto& c : kCloseEvents) {
    SCOPED_TRACE(c.name);
    FakeView v;
    v.settings.AutoLink = false;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    v.calls.clear();
    v.outcome = LinkOutcome::Failed(LinkFailure::SearchScreenMissing);
    v.link = [&] {
      EXPECT_TRUE(l.LinkRunning());
      (l.*c.event)();
      (l.*c.event)();
      v.calls.push_back("link goes on");
    };
    l.OnYes();
    // The failure came after the request: its box is not waited for.
    EXPECT_EQ(v.calls, (Calls{"StopCountdown", "WaitForTurn 60000", "RunLink 0312345678", "EndProgram", "link goes on",
                              "LinkReturned", "ReleaseTurn"}));
    EXPECT_FALSE(l.LinkRunning());
  }
}

TEST_F(LinkWindowLogicTest, AutomaticLinkErrorAfterCloseBoxIsDismissed) {
  view.outcome = LinkOutcome::Failed(LinkFailure::NotVisible);
  view.link = [&] { Logic().OnCloseBox(); };
  EXPECT_EQ(Start().back(), "ReleaseTurn");
  EXPECT_TRUE(Logic().EndRequested());
}

constexpr char kShowLinkProblem[] =
    "ShowError 連携中に問題が起きたため、連携を中止しました。電話番号 0312345678 の顧客は手動で検索してください。";

// Told after the turn was handed on, and the prompt stays for another try,
// closing by itself again as it did before Yes.
TEST_F(LinkWindowLogicTest, LinkThatThrowsAfterYesNamesTheNumberAndLeavesPromptOpenWithItsCountdown) {
  Confirmation(5);
  Start();
  view.calls.clear();
  int links = 0;
  view.link = [&] {
    if (++links == 1) throw std::runtime_error("link");
  };
  Logic().OnYes();
  EXPECT_EQ(view.calls, (Calls{"StopCountdown", "WaitForTurn 60000", "RunLink 0312345678", "ReleaseTurn",
                               kShowLinkProblem, "StartCountdown 5000"}));
  EXPECT_FALSE(Logic().EndRequested());
  EXPECT_FALSE(Logic().LinkRunning());

  Logic().OnYes();  // the prompt still answers
  EXPECT_EQ(links, 2);
  EXPECT_TRUE(Logic().EndRequested());
}

TEST_F(LinkWindowLogicTest, LinkThatThrowsAfterCloseRequestStillEnds) {
  Confirmation();
  Start();
  view.link = [&] {
    Logic().OnTimer();
    throw std::runtime_error("link");
  };
  Logic().OnYes();
  EXPECT_TRUE(Logic().EndRequested());
}

TEST_F(LinkWindowLogicTest, WaitingForTheTurn) {
  const struct {
    const char* name;
    TurnResult turn;
    const char* message;
  } refusals[] = {
      {"too long: the number is named, nothing is linked", TurnResult::TimedOut,
       "ShowError 前の連携が終わらないため、連携を中止しました。電話番号 0312345678 の顧客は手動で検索してください。"},
      {"a line that cannot be joined says so at once", TurnResult::Refused,
       "ShowError 連携の順番待ちに加われないため、連携を中止しました。電話番号 0312345678 "
       "の顧客は手動で検索してください。"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    FakeView v;
    v.turn = c.turn;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    const Calls tail(v.calls.end() - 3, v.calls.end());
    EXPECT_EQ(tail, (Calls{"WaitForTurn 60000", c.message, "EndProgram"}));
  }
  for (const auto& c : kCloseEvents) {
    SCOPED_TRACE(std::string(c.name) + " while waiting: the launch ends without linking");
    FakeView v;
    v.settings.AutoLink = false;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    v.whileWaiting = [&] { (l.*c.event)(); };
    l.OnActivate();
    l.OnYes();
    const Calls tail(v.calls.end() - 2, v.calls.end());
    EXPECT_EQ(tail, (Calls{"WaitForTurn 60000", "EndProgram"}));
  }
}

TEST_F(LinkWindowLogicTest, NotActivatedInTimeActsAsActivationWouldHave) {
  {
    SCOPED_TRACE("automatic mode links at once");
    FakeView v;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnNotActivatedInTime();
    l.OnActivate();  // a late activation starts nothing a second time
    EXPECT_EQ(std::count(v.calls.begin(), v.calls.end(), "RunLink 0312345678"), 1);
    EXPECT_TRUE(l.EndRequested());
  }
  {
    SCOPED_TRACE("confirmation mode shows the prompt without activation, countdown running");
    FakeView v;
    v.settings.AutoLink = false;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnNotActivatedInTime();
    l.OnActivate();
    EXPECT_EQ(v.calls,
              (Calls{"SetTelNoText 0312345678", "MakeOpaque", "ShowPromptWithoutActivation", "StartCountdown 30000"}));
  }
}

TEST_F(LinkWindowLogicTest, WithoutActivationAutomaticModeWaitsForAStillKeyboardAndMouse) {
  struct Case {
    const char* name;
    bool autoLink;
    std::vector<std::optional<std::uint32_t>> idleAtEachLook;
    Calls expected;
  };
  const std::vector<Case> cases = {
      {"still for a second already", true, {1000}, {"SetTelNoText 0312345678", "HidePromptControls"}},
      {"the system cannot tell", true, {std::nullopt}, {"SetTelNoText 0312345678", "HidePromptControls"}},
      {"busy, then still",
       true,
       {200, 950, 1000},
       {"StartStillInputTimer 800", "StartStillInputTimer 50", "SetTelNoText 0312345678", "HidePromptControls"}},
      // The prompt touches nothing of Tavrino's: it is shown at once.
      {"confirmation mode", false, {0}, {"SetTelNoText 0312345678", "MakeOpaque", "ShowPromptWithoutActivation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeView v;
    v.settings.AutoLink = c.autoLink;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    v.idle = c.idleAtEachLook[0];
    l.OnNotActivatedInTime();
    for (std::size_t i = 1; i < c.idleAtEachLook.size(); ++i) {
      v.idle = c.idleAtEachLook[i];
      l.OnStillInputTimer();
    }
    const Calls head(v.calls.begin(), v.calls.begin() + std::min(v.calls.size(), c.expected.size()));
    EXPECT_EQ(head, c.expected);
  }
}

TEST_F(LinkWindowLogicTest, AnActivationWhileWaitingForStillInputLinksAtOnce) {
  view.idle = 100;
  Logic().OnNotActivatedInTime();
  EXPECT_EQ(view.calls, (Calls{"StartStillInputTimer 900"}));
  Logic().OnActivate();
  Logic().OnStillInputTimer();  // the timer that was running starts nothing more
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "RunLink 0312345678"), 1);
}

TEST_F(LinkWindowLogicTest, APromptWaitingForItsAnswerComesForwardWhenAnotherLinkEnds) {
  Confirmation();
  Logic().OnOtherLinkEnded();  // not shown yet
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "BringPromptForward"), 0);
  Start();
  view.calls.clear();
  Logic().OnOtherLinkEnded();
  EXPECT_EQ(view.calls, (Calls{"BringPromptForward", "StartOtherLinkEndedAgainTimer 500"}));

  view.calls.clear();
  view.link = [&] {  // its own link is running
    Logic().OnOtherLinkEnded();
    Logic().OnOtherLinkEndedAgain();
  };
  Logic().OnYes();
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "BringPromptForward"), 0);
}

// The next launch in line takes the turn as the news of the last link's end
// arrives: a prompt coming forward then would cover that link's next press.
// It comes forward at the end of the last link in line.
TEST_F(LinkWindowLogicTest, APromptStaysBehindWhileAnotherLinkHoldsTheTurn) {
  Confirmation();
  Start();
  view.calls.clear();
  view.anotherHoldsTurn = true;
  Logic().OnOtherLinkEnded();
  Logic().OnOtherLinkEndedAgain();
  EXPECT_EQ(view.calls, (Calls{"StartOtherLinkEndedAgainTimer 500"}));

  view.calls.clear();
  view.anotherHoldsTurn = false;
  Logic().OnOtherLinkEnded();
  EXPECT_EQ(view.calls, (Calls{"BringPromptForward", "StartOtherLinkEndedAgainTimer 500"}));
}

// The record a finished link opens may come up over the prompt after the
// prompt came forward: the prompt looks again once Tavrino has had the time a
// link gives it to react to a press.
TEST_F(LinkWindowLogicTest, HearsTheNewsAgainAfterThePauseTavrinoIsGivenForAPress) {
  EXPECT_EQ(kOtherLinkEndedAgainMs, kAfterMenuPressMs);
  Confirmation();
  // News that came before the prompt was shown still brings it forward on
  // the second look: the record may open over a prompt shown since.
  Logic().OnOtherLinkEnded();
  Start();
  view.calls.clear();
  Logic().OnOtherLinkEndedAgain();
  EXPECT_EQ(view.calls, (Calls{"BringPromptForward"}));

  // Answered in the meantime: the second look leaves everything alone.
  Logic().OnNo();
  view.calls.clear();
  Logic().OnOtherLinkEndedAgain();
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(LinkWindowLogicTest, AutomaticModeNamesTheNumberAndEndsWhenLinkThrows) {
  view.link = [] { throw std::runtime_error("link"); };
  EXPECT_EQ(Start(), (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000", "RunLink 0312345678",
                            "ReleaseTurn", kShowLinkProblem, "EndProgram"}));
}

// Whatever throws while the turn is taken or given, the turn is given up
// before the message: the next caller never waits on this launch's box.
TEST_F(LinkWindowLogicTest, ATurnThatThrowsIsGivenUpBeforeTheMessage) {
  struct ThrowingTurn : FakeView {
    bool waitThrows = false;
    int releases = 0;
    TurnResult WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) override {
      const TurnResult result = FakeView::WaitForTurn(limitMs, giveUp);
      if (waitThrows) throw std::runtime_error("turn");
      return result;
    }
    void ReleaseTurn() override {
      FakeView::ReleaseTurn();
      if (++releases == 1) throw std::runtime_error("release");
    }
  };
  ThrowingTurn v;
  v.waitThrows = true;
  LinkWindowLogic l{v, v, v.MakeLaunch()};
  l.OnActivate();
  EXPECT_EQ(v.calls, (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000", "ReleaseTurn",
                            kShowLinkProblem, "EndProgram"}));

  ThrowingTurn linked;  // the release itself threw once, after a whole link
  LinkWindowLogic l2{linked, linked, linked.MakeLaunch()};
  l2.OnActivate();
  EXPECT_EQ(linked.releases, 2);
  EXPECT_EQ(l2.Outcome(), LinkOutcome::Linked());
  EXPECT_FALSE(l2.LinkThrew());
}

TEST_F(LinkWindowLogicTest, FailedConfirmationSetUp) {
  {
    SCOPED_TRACE("prompt could not be made visible: nobody could answer it, and the number is named");
    FakeView v;
    v.settings.AutoLink = false;
    v.opaqueThrows = true;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(v.calls, (Calls{"SetTelNoText 0312345678", kShowLinkProblem, "EndProgram"}));
    EXPECT_TRUE(l.EndRequested());
  }
  {
    SCOPED_TRACE("countdown failed: the visible prompt still answers");
    FakeView v;
    v.settings.AutoLink = false;
    v.countdownThrows = true;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_FALSE(l.EndRequested());
    l.OnYes();
    EXPECT_TRUE(l.EndRequested());
  }
}

struct LaunchEndCase {
  const char* what;
  bool autoLink;
  std::string telNo;
  // What the driver and the turn will do, set before the window is up.
  std::function<void(LinkWindowLogic&, FakeView&)> arrange;
  // What the user does once the prompt is up.
  std::function<void(LinkWindowLogic&)> answer;
  std::optional<LinkOutcome::Kind> outcome;
  bool threw;
  PromptEnd prompt;
};

// What the diagnostic log says about the end of a launch comes from here.
TEST_F(LinkWindowLogicTest, KeepsHowTheLaunchEndedForTheLog) {
  const auto asIs = [](LinkWindowLogic&, FakeView&) {};
  const auto none = [](LinkWindowLogic&) {};
  const auto yes = [](LinkWindowLogic& l) { l.OnYes(); };
  const auto throws = [](LinkWindowLogic&, FakeView& v) { v.link = [] { throw std::runtime_error("link"); }; };
  const LaunchEndCase cases[] = {
      {"automatic, linked", true, "0312345678", asIs, none, LinkOutcome::Kind::Linked, false, PromptEnd::NotShown},
      {"automatic, failed", true, "0312345678",
       [](LinkWindowLogic&, FakeView& v) { v.outcome = LinkOutcome::Failed(LinkFailure::TavrinoNotRunning); }, none,
       LinkOutcome::Kind::Failed, false, PromptEnd::NotShown},
      {"automatic, the link threw", true, "0312345678", throws, none, LinkOutcome::Kind::Failed, true,
       PromptEnd::NotShown},
      {"automatic, the turn never came", true, "0312345678",
       [](LinkWindowLogic&, FakeView& v) { v.turn = TurnResult::TimedOut; }, none, LinkOutcome::Kind::Failed, false,
       PromptEnd::NotShown},
      {"automatic, closed during the link", true, "0312345678",
       [](LinkWindowLogic& l, FakeView& v) { v.link = [&l] { l.OnCloseBox(); }; }, none, LinkOutcome::Kind::Linked,
       false, PromptEnd::NotShown},
      {"no number", false, "", asIs, none, LinkOutcome::Kind::Failed, false, PromptEnd::NotShown},
      {"Yes", false, "0312345678", asIs, yes, LinkOutcome::Kind::Linked, false, PromptEnd::Yes},
      {"No", false, "0312345678", asIs, [](LinkWindowLogic& l) { l.OnNo(); }, std::nullopt, false, PromptEnd::No},
      {"close box", false, "0312345678", asIs, [](LinkWindowLogic& l) { l.OnCloseBox(); }, std::nullopt, false,
       PromptEnd::CloseBox},
      {"countdown", false, "0312345678", asIs, [](LinkWindowLogic& l) { l.OnTimer(); }, std::nullopt, false,
       PromptEnd::Countdown},
      {"Yes, then closed while waiting for the turn", false, "0312345678",
       [](LinkWindowLogic& l, FakeView& v) { v.whileWaiting = [&l] { l.OnCloseBox(); }; }, yes,
       LinkOutcome::Kind::Withdrawn, false, PromptEnd::Yes},
      {"Yes, the link threw, then No", false, "0312345678", throws,
       [](LinkWindowLogic& l) {
         l.OnYes();
         l.OnNo();
       },
       LinkOutcome::Kind::Failed, true, PromptEnd::Yes},
  };
  for (const LaunchEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeView v;
    v.telNo = c.telNo;
    v.settings.AutoLink = c.autoLink;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    c.arrange(l, v);
    l.OnActivate();
    c.answer(l);
    ASSERT_EQ(l.Outcome().has_value(), c.outcome.has_value());
    if (c.outcome) {
      EXPECT_EQ(l.Outcome()->Result, *c.outcome);
    }
    EXPECT_EQ(l.LinkThrew(), c.threw);
    EXPECT_EQ(l.Prompt(), c.prompt);
  }
}

// --- 再試行 ([MESSAGES] RETRY=1) ---------------------------------------------

std::string Message(LinkFailure failure) {
  return MessageOf(LinkOutcome::Failed(failure, "0312345678"), [](const std::string& text) { return text; });
}

constexpr LinkFailure kEveryFailure[] = {
    LinkFailure::TavrinoNotRunning, LinkFailure::NoMdiClient,       LinkFailure::UnknownMenuState,
    LinkFailure::NotVisible,        LinkFailure::MainMenuMissing,   LinkFailure::SearchScreenMissing,
    LinkFailure::NotResponding,     LinkFailure::StoppedResponding, LinkFailure::PointOffTavrino,
    LinkFailure::ScreenChanged,     LinkFailure::HigherIntegrity,   LinkFailure::InputDesktopElsewhere,
    LinkFailure::LinkProblem,       LinkFailure::FieldMismatch,     LinkFailure::CoveredByTavrino,
    LinkFailure::AgentInput,
};

// Without the setting every box is the box with OK it always was, whatever
// the failure; with it, the failures the agent can mend offer 再試行 and the
// others keep their OK.
TEST_F(LinkWindowLogicTest, OnlyTheSettingOffersRetryAndOnlyForWhatTheAgentCanMend) {
  for (const bool retry : {false, true}) {
    for (const LinkFailure failure : kEveryFailure) {
      SCOPED_TRACE(std::string(retry ? "RETRY=1: " : "no RETRY: ") + MessageOf(failure));
      FakeView v;
      v.retry = retry;
      v.outcome = LinkOutcome::Failed(failure, "0312345678");
      LinkWindowLogic l{v, v, v.MakeLaunch()};
      l.OnActivate();
      const std::string box = retry && OffersRetry(failure) ? "ShowErrorOfferingRetry " : "ShowError ";
      EXPECT_EQ(v.calls,
                (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000", "RunLink 0312345678",
                       "LinkReturned", "ReleaseTurn", box + Message(failure), "EndProgram"}));
      EXPECT_EQ(l.Retries(), 0);
    }
  }
}

// 再試行 runs a second full link for the same number, from a second turn; the
// link's failure came after its turn was released, so the next caller never
// waited for the agent's answer.
TEST_F(LinkWindowLogicTest, RetryRunsTheLinkAgainFromASecondTurn) {
  view.retry = true;
  view.outcomes = {LinkOutcome::Failed(LinkFailure::MainMenuMissing, "0312345678"), LinkOutcome::Linked()};
  view.retryAnswers = {[] { return true; }};
  EXPECT_EQ(Start(),
            (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000", "RunLink 0312345678",
                   "LinkReturned", "ReleaseTurn", "ShowErrorOfferingRetry " + Message(LinkFailure::MainMenuMissing),
                   "WaitForTurn 60000", "RunLink 0312345678", "LinkReturned", "ReleaseTurn", "EndProgram"}));
  EXPECT_EQ(Logic().Retries(), 1);
  EXPECT_EQ(Logic().Outcome(), LinkOutcome::Linked());
}

TEST_F(LinkWindowLogicTest, RetryAsOftenAsTheAgentAsksThenCancelEnds) {
  view.retry = true;
  view.outcome = LinkOutcome::Failed(LinkFailure::AgentInput, "0312345678");
  view.retryAnswers = {[] { return true; }, [] { return true; }};
  Start();
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "RunLink 0312345678"), 3);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "ReleaseTurn"), 3);
  EXPECT_EQ(view.calls.back(), "EndProgram");
  EXPECT_EQ(Logic().Retries(), 2);
  EXPECT_EQ(Logic().Outcome(), LinkOutcome::Failed(LinkFailure::AgentInput, "0312345678"));
}

// The turn's wait that ran out is tried again from a fresh request.
TEST_F(LinkWindowLogicTest, RetryAfterTheTurnsWaitRanOutJoinsTheLineAgain) {
  view.retry = true;
  view.turn = TurnResult::TimedOut;
  view.retryAnswers = {[this] {
    view.turn = TurnResult::Granted;
    return true;
  }};
  EXPECT_EQ(Start(), (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000",
                            "ShowErrorOfferingRetry " + Message(LinkFailure::TurnTimedOut), "WaitForTurn 60000",
                            "RunLink 0312345678", "LinkReturned", "ReleaseTurn", "EndProgram"}));
}

TEST_F(LinkWindowLogicTest, RetryFromThePromptLinksAgainThenEnds) {
  Confirmation(30);
  view.retry = true;
  view.outcomes = {LinkOutcome::Failed(LinkFailure::TavrinoNotRunning, "0312345678"), LinkOutcome::Linked()};
  view.retryAnswers = {[] { return true; }};
  Start();
  view.calls.clear();
  Logic().OnYes();
  EXPECT_EQ(view.calls,
            (Calls{"StopCountdown", "WaitForTurn 60000", "RunLink 0312345678", "LinkReturned", "ReleaseTurn",
                   "ShowErrorOfferingRetry " + Message(LinkFailure::TavrinoNotRunning), "WaitForTurn 60000",
                   "RunLink 0312345678", "LinkReturned", "ReleaseTurn", "EndProgram"}));
}

// Closed while the box was up (the taskbar entry's close, a shutdown): 再試行
// pressed in the same moment starts nothing.
TEST_F(LinkWindowLogicTest, NoRetryOnceTheProgramIsEnding) {
  view.retry = true;
  view.outcome = LinkOutcome::Failed(LinkFailure::NotResponding, "0312345678");
  view.retryAnswers = {[this] {
    Logic().OnCloseBox();
    return true;
  }};
  Start();
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "RunLink 0312345678"), 1);
  EXPECT_EQ(Logic().Retries(), 0);
}

// A link that threw keeps its general message with OK: the program itself
// failed, and trying again would meet the same fault.
TEST_F(LinkWindowLogicTest, ALinkThatThrewOffersNoRetry) {
  view.retry = true;
  view.link = [] { throw std::runtime_error("link"); };
  Start();
  EXPECT_EQ(std::count_if(view.calls.begin(), view.calls.end(),
                          [](const std::string& c) { return c.starts_with("ShowErrorOfferingRetry"); }),
            0);
  EXPECT_EQ(view.calls[view.calls.size() - 2], "ShowError " + Message(LinkFailure::LinkProblem));
}

// --- REPEAT_SEC ([NUMBER] REPEAT_SEC=N) ---------------------------------------------

// The same caller's search was opened a moment ago: nothing is asked, shown
// or touched, in either mode.
TEST_F(LinkWindowLogicTest, ARepeatEndsAtOnceWithoutABoxOrAPrompt) {
  for (const bool autoLink : {true, false}) {
    SCOPED_TRACE(autoLink ? "automatic" : "confirmation");
    FakeView v;
    v.settings.AutoLink = autoLink;
    v.repeatSec = 5;
    v.recentlyOpened = {"0312345678"};
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(v.calls, (Calls{"SetTelNoText 0312345678", "SearchOpenedWithin 5", "EndProgram"}));
    EXPECT_EQ(l.Outcome(), LinkOutcome::Repeated());
  }
}

// Ringing and answer a second apart: the second launch waits behind the
// first, and once its turn comes the first has opened the search.
TEST_F(LinkWindowLogicTest, ARepeatThatWaitedForItsTurnTouchesNothing) {
  view.repeatSec = 5;
  view.whileWaiting = [this] { view.recentlyOpened = {"0312345678"}; };
  EXPECT_EQ(Start(), (Calls{"SetTelNoText 0312345678", "SearchOpenedWithin 5", "HidePromptControls",
                            "WaitForTurn 60000", "SearchOpenedWithin 5", "ReleaseTurn", "EndProgram"}));
  EXPECT_EQ(Logic().Outcome(), LinkOutcome::Repeated());
}

// Only a link that pressed the search button leaves its record; another
// caller's number links.
TEST_F(LinkWindowLogicTest, OnlyASearchOpenedIsRecorded) {
  const struct {
    const char* what;
    LinkOutcome outcome;
    std::vector<std::string> recent;
    bool recorded;
  } cases[] = {
      {"linked", LinkOutcome::Linked(), {}, true},
      {"another caller's search before", LinkOutcome::Linked(), {"0662345678"}, true},
      {"halted", LinkOutcome::HaltedAt(LinkStep::SearchButton), {}, false},
      {"failed", LinkOutcome::Failed(LinkFailure::FieldMismatch, "0312345678", LinkStep::SearchButton), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeView v;
    v.repeatSec = 5;
    v.outcome = c.outcome;
    v.recentlyOpened = c.recent;
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(std::count(v.calls.begin(), v.calls.end(), "NoteSearchOpened 0312345678"), c.recorded ? 1 : 0);
    EXPECT_EQ(std::count(v.calls.begin(), v.calls.end(), "RunLink 0312345678"), 1);
  }
}

TEST_F(LinkWindowLogicTest, WithoutRepeatSecNothingIsAskedOrRecorded) {
  for (const std::int32_t repeatSec : {0, -1}) {
    SCOPED_TRACE(repeatSec);
    FakeView v;
    v.repeatSec = repeatSec;
    v.recentlyOpened = {"0312345678"};
    LinkWindowLogic l{v, v, v.MakeLaunch()};
    l.OnActivate();
    EXPECT_EQ(v.calls, (Calls{"SetTelNoText 0312345678", "HidePromptControls", "WaitForTurn 60000",
                              "RunLink 0312345678", "LinkReturned", "ReleaseTurn", "EndProgram"}));
  }
}

}  // namespace
}  // namespace tavrino
