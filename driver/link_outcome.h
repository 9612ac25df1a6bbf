#pragma once

// The ways a launch's link can end, with the details a message or a log line
// needs. The driver returns one; the link window shows its message, the
// inspector quotes it, and the diagnostic log records it.

#include <cstdint>
#include <functional>
#include <string>

#include "driver/link_step.h"

namespace tavrino {

enum class LinkFailure {
  NoTelNo,                // started without a number
  TavrinoNotRunning,      // no main window with the configured class and caption
  NoMdiClient,            // the main window has no MDI area
  UnknownMenuState,       // not one or two main-menu windows
  NotVisible,             // the main window never became visible
  MainMenuMissing,        // the main menu is not a direct child of the MDI area
  SearchScreenMissing,    // the search screen is not a direct child of the MDI area
  NumberRefused,          // a control character in the number, or longer than any telephone number
  NotResponding,          // Tavrino did not answer before the pin or before a press
  StoppedResponding,      // Tavrino stopped answering while the number was typed
  PointOffTavrino,        // the press would land outside Tavrino or on another program's window
  ScreenChanged,          // a window the press was computed from closed, or a box of Tavrino's own is up
  HigherIntegrity,        // Windows would drop every press and character: Tavrino runs at a higher level
  InputDesktopElsewhere,  // the screen is locked or the session is not connected: input goes nowhere
  TurnTimedOut,           // the links before this one did not end in time
  TurnRefused,            // the line of links was full, or could not be joined at all
  LinkProblem,            // the program itself failed: the link threw, a window could not be made, a fault
  FieldMismatch,          // the telephone field did not hold the number, typed twice
  CoveredByTavrino,       // another window of Tavrino's own lies over the press's window there
  AgentInput,             // the agent typed, clicked or moved the mouse during the link
  ControlChanged,         // the control under the point is not the one [CONTROLS] names: the layout moved
  FieldNotRead,           // the telephone field, a text box, did not answer when read back, twice
  FieldNotVerifiable,     // VERIFY=2, and the telephone field is no text box that can be read back
};

struct LinkOutcome {
  // Withdrawn: the launch was closed while it waited for its turn, before
  // the link touched anything. Repeated: a link in the session opened the
  // search for this number less than [NUMBER] REPEAT_SEC seconds ago, so this
  // launch touched nothing (telephony that starts a launch on ringing and
  // another on answer).
  enum class Kind { Linked, Halted, Failed, Withdrawn, Repeated };

  Kind Result = Kind::Linked;
  // Halted: the halt step the pointer rests on. Failed: the press the link
  // stopped before, when it stopped at one.
  LinkStep Step = LinkStep::None;
  LinkFailure Failure = LinkFailure::NoTelNo;  // meaningful when Failed only
  // The number as received, for the messages that name the caller.
  std::string TelNo;

  static LinkOutcome Linked() { return {}; }
  static LinkOutcome HaltedAt(LinkStep step) { return {Kind::Halted, step, LinkFailure::NoTelNo, {}}; }
  static LinkOutcome Withdrawn() { return {Kind::Withdrawn, LinkStep::None, LinkFailure::NoTelNo, {}}; }
  static LinkOutcome Repeated() { return {Kind::Repeated, LinkStep::None, LinkFailure::NoTelNo, {}}; }
  static LinkOutcome Failed(LinkFailure failure, std::string telNo = {}, LinkStep step = LinkStep::None) {
    return {Kind::Failed, step, failure, std::move(telNo)};
  }
  bool IsFailed() const { return Result == Kind::Failed; }
  friend bool operator==(const LinkOutcome&, const LinkOutcome&) = default;
};

// A Tavrino that does not answer may still be top-most when its message is
// shown (its unpin waits until it wakes): that box must stay above it.
bool MessageMustStayOnTop(const LinkOutcome& outcome);

// The number as received, with each control character shown as <09> and so
// on, so that a Tab or a line break inside it can be seen in a message.
std::string VisibleNumber(const std::string& telNo);

// Turns an 8-bit text as received (the system's code page) into UTF-8.
using ToUtf8Function = std::function<std::string(const std::string&)>;

// The message the error box shows for a failure, UTF-8.
const char* MessageOf(LinkFailure failure);
// The message for an outcome: "" unless it failed.
std::string MessageOf(const LinkOutcome& outcome, const ToUtf8Function& toUtf8);

}  // namespace tavrino
