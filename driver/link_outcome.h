#pragma once

// The ways a launch's link can end, with the details a message or a log line
// needs. The driver returns one; the link window shows its message, the
// inspector quotes it, and the diagnostic log records it.

#include <cstdint>
#include <functional>
#include <string>

namespace tavrino {

// The four presses of the search-screen sequence, numbered as STOP_STEP names
// them.
enum class LinkStep : std::int32_t { None = 0, MenuButton = 1, ClearButton = 2, TelField = 3, SearchButton = 4 };

enum class LinkFailure {
  NoTelNo,              // started without a number
  TavrinoNotRunning,    // no main window with the configured class and caption
  NoMdiClient,          // the main window has no MDI area
  UnknownMenuState,     // not one or two main-menu windows
  NotVisible,           // the main window never became visible
  MainMenuMissing,      // the main menu is not a direct child of the MDI area
  SearchScreenMissing,  // the search screen is not a direct child of the MDI area
};

struct LinkOutcome {
  enum class Kind { Linked, Halted, Failed };

  Kind Result = Kind::Linked;
  // Halted: the halt step the pointer rests on.
  LinkStep Step = LinkStep::None;
  LinkFailure Failure = LinkFailure::NoTelNo;  // meaningful when Failed only
  // The number as received, for the messages that name the caller.
  std::string TelNo;

  static LinkOutcome Linked() { return {}; }
  static LinkOutcome HaltedAt(LinkStep step) { return {Kind::Halted, step, LinkFailure::NoTelNo, {}}; }
  static LinkOutcome Failed(LinkFailure failure, std::string telNo = {}) {
    return {Kind::Failed, LinkStep::None, failure, std::move(telNo)};
  }
  bool IsFailed() const { return Result == Kind::Failed; }
};

// Turns an 8-bit text as received (the system's code page) into UTF-8.
using ToUtf8Function = std::function<std::string(const std::string&)>;

// The message the error box shows for a failure, UTF-8.
const char* MessageOf(LinkFailure failure);
// The message for an outcome: "" unless it failed.
std::string MessageOf(const LinkOutcome& outcome, const ToUtf8Function& toUtf8);

}  // namespace tavrino
