#pragma once

// The link window's decisions: when to link, when to close and what to show.
// The Win32 layer forwards its events here and carries out what this class
// asks of the prompt and of the runner; nothing here knows about windows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/launch.h"
#include "app/link_runner.h"
#include "driver/link.h"
#include "driver/link_outcome.h"
#include "driver/telephone_number.h"
#include "log/diagnostic_log.h"
#include "settings/link_settings.h"

namespace tavrino {

// When the window has not been activated this long after it was shown, the
// system did not let it take the foreground (the telephony software ran in the
// background, or started it minimised): the launch goes on as activation
// would have made it. Long enough for an ordinary activation to arrive first.
inline constexpr std::uint32_t kActivationGraceMs = 300;

// A launch in automatic mode that was not activated was started in the
// background, perhaps while the agent types or clicks in Tavrino: it links
// only once the keyboard and mouse have been still this long, so that no key
// of the agent's lands between its presses. An activation starts it at once.
inline constexpr std::uint32_t kStillInputMs = 1000;

// Tavrino handles a link's last press, the search, only after that link has
// ended, and the record it opens may bring Tavrino up again, over a prompt
// that came forward at the news. The prompt hears the news once more after the
// time a link gives Tavrino to react to a press, so that it ends up in front
// of the record.
inline constexpr std::uint32_t kOtherLinkEndedAgainMs = kAfterMenuPressMs;

// What shows: the link window, its prompt and its messages.
class LinkPromptView {
 public:
  virtual ~LinkPromptView() = default;

  // Puts the number into pnlTelNo.
  virtual void SetTelNoText(const std::string& telNo) = 0;
  // Hides lblMessage, lblTelNo, pnlTelNo, btnYes and btnNo.
  virtual void HidePromptControls() = 0;
  // Turns the transparent window into an ordinary opaque one, repainted whole.
  virtual void MakeOpaque() = 0;
  // Starts the single countdown; Timer fires after `milliseconds`.
  virtual void StartCountdown(std::uint32_t milliseconds) = 0;
  virtual void StopCountdown() = 0;
  // The prompt, shown without taking the foreground it was not given:
  // restored if the start asked for it minimised, its taskbar entry flashing.
  virtual void ShowPromptWithoutActivation() = 0;
  // Another launch's link ended while the prompt waits for its answer: the
  // prompt comes back in front of Tavrino without taking the keyboard, and its
  // taskbar entry flashes.
  virtual void BringPromptForward() = 0;
  // Calls OnOtherLinkEndedAgain once after `milliseconds`; a later call starts
  // the wait afresh.
  virtual void StartOtherLinkEndedAgainTimer(std::uint32_t milliseconds) = 0;
  // Calls OnStillInputTimer once after `milliseconds`.
  virtual void StartStillInputTimer(std::uint32_t milliseconds) = 0;
  // Shows the failure's message in the error box; returns when it is closed.
  virtual void ShowFailure(const LinkOutcome& outcome) = 0;
  // The same box with 再試行 (the default, Enter) and キャンセル (Esc) in place
  // of OK; true when 再試行 was chosen. False, at once, when the program is
  // ending.
  virtual bool ShowFailureOfferingRetry(const LinkOutcome& outcome) = 0;
  // Asks the event loop to end: the program ends as soon as control returns
  // to the loop. Pending and later message boxes are dismissed at once.
  virtual void EndProgram() = 0;
};

// The countdown of the prompt for a WAIT_SEC value: nullopt means the prompt
// never closes by itself (0, and every value whose milliseconds are negative
// or do not fit a signed 32-bit count: wrapped around, those gave countdowns
// of a few seconds or of weeks instead of what the settings file asked for;
// the largest count left is also the longest a system timer holds).
std::optional<std::uint32_t> CountdownMilliseconds(std::int32_t waitSec);

class LinkWindowLogic {
 public:
  // The number and the settings are the launch's, read before any window.
  LinkWindowLogic(LinkPromptView& prompt, LinkRunner& runner, const Launch& launch)
      : m_prompt(prompt),
        m_runner(runner),
        m_telNo(launch.TelNo),
        m_refused(launch.NumberRefused ? std::optional(RefusedNumberShown(launch.Argument)) : std::nullopt),
        m_settings(launch.Settings),
        m_offerRetry(launch.Messages.Retry),
        m_repeatSec(launch.Number.RepeatSec) {}
  LinkWindowLogic(const LinkWindowLogic&) = delete;
  LinkWindowLogic& operator=(const LinkWindowLogic&) = delete;

  // The window was activated; acts on the first activation only.
  void OnActivate();
  // The window was shown but not activated within kActivationGraceMs.
  void OnNotActivatedInTime();
  // The wait for a still keyboard and mouse asked to look again.
  void OnStillInputTimer();
  // Another launch's link ended.
  void OnOtherLinkEnded();
  // The second look, kOtherLinkEndedAgainMs after the news.
  void OnOtherLinkEndedAgain();
  // btnYes: Enter, Alt+Y or a click.
  void OnYes();
  // btnNo: Esc, Alt+N or a click.
  void OnNo();
  // The close box, the system menu or the taskbar entry's close command.
  void OnCloseBox();
  // The countdown ran out.
  void OnTimer();

  bool LinkRunning() const { return m_linkRunning; }
  bool EndRequested() const { return m_endRequested; }
  const std::string& TelNo() const { return m_telNo; }
  const LinkSettings& Settings() const { return m_settings; }
  // For the diagnostic log: how the last link ended (nullopt when none ran
  // to an end), whether it threw instead, and how the prompt was closed.
  const std::optional<LinkOutcome>& Outcome() const { return m_outcome; }
  bool LinkThrew() const { return m_linkThrew; }
  // How many times the agent chose 再試行.
  int Retries() const { return m_retries; }
  PromptEnd Prompt() const { return m_promptEnd; }

 private:
  // The stand-in for an activation: in automatic mode once the keyboard and
  // mouse are still.
  void DispatchOnceStill();
  // What the first activation, or its stand-in, does.
  void Dispatch(bool activated);
  void RequestEnd();
  // Runs the link once and shows its failure; what it throws ends it as a
  // failure of its own, with the general message. False when it threw.
  bool RunLinkOnce();
  // One link from the line of links to its outcome, in m_outcome; no box.
  void RunLinkAttempt();
  // The outcome's box; true when the agent asked for the link again.
  bool ShowFailureAskingRetry();
  // A link in the session opened this number's search less than REPEAT_SEC
  // seconds ago (never with REPEAT_SEC off).
  bool RepeatsRecentSearch();
  // Dropped once the program is ending, so that a box raised after a close
  // request does not wait for the user.
  void ShowFailure(const LinkOutcome& outcome);
  // The first answer to a visible prompt; later ones change nothing.
  void NotePromptEnd(PromptEnd end);

  // Another launch's link ended: the prompt comes forward if it still waits.
  void BringWaitingPromptForward();

  LinkPromptView& m_prompt;
  LinkRunner& m_runner;
  const std::string m_telNo;
  // What the refusal message quotes of an argument that is no telephone number.
  const std::optional<std::string> m_refused;
  const LinkSettings m_settings;
  // [MESSAGES] RETRY=1.
  const bool m_offerRetry;
  // [NUMBER] REPEAT_SEC; 0 or less: off.
  const std::int32_t m_repeatSec;
  int m_retries = 0;
  bool m_activated = false;
  bool m_promptWaiting = false;
  bool m_linkRunning = false;
  bool m_endRequested = false;
  std::optional<LinkOutcome> m_outcome;
  bool m_linkThrew = false;
  bool m_promptShown = false;
  PromptEnd m_promptEnd = PromptEnd::NotShown;
};

}  // namespace tavrino
