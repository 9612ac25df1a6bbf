/*
 * Decides, from what the window system reports, whether the link's input would land where it
 * should. Most of these functions only read: CheckPress refuses a press, while CoveringOwnWindow
 * and TelFieldAt name a window, with kNoWindow as "none". Both of those lean on IsSelfOrDescendant
 * to walk up the parents. WaitForAnswer is the one that takes time, asking in short turns. Nothing
 * is kept between calls, so an answer holds only for the moment it was read.
 */
#include "driver/link_checks.h"

#include <algorithm>
#include <cstdlib>

namespace tavrino {

bool IsRefusedNumber(const std::string& telNo) {
  return telNo.size() > kMaxTelNoBytes || std::any_of(telNo.begin(), telNo.end(), [](char c) {
           // Where char is signed, a byte from 0x80 up would be negative and count as below 0x20;
           // the cast keeps such bytes allowed.
           const auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || byte == 0x7F;
         });
}

std::optional<LinkFailure> InputWouldBeDropped(ProcessFacts& processes, WindowHandle mainWindow) {
  // The desktop is asked first, so it is the reason given when both hold.
  if (DesktopDropsInput(processes.InputDesktopIsOurs())) return LinkFailure::InputDesktopElsewhere;
  if (IntegrityDropsInput(processes.OwnerIntegrity(mainWindow), processes.OwnIntegrity())) {
    return LinkFailure::HigherIntegrity;
  }
  return std::nullopt;
}

bool WaitForAnswer(Uses<Answering, Time> windows, WindowHandle window, std::uint32_t limitMs) {
  Answering& answering = windows.Get<Answering>();
  Time& time = windows.Get<Time>();
  const std::int64_t until = time.MonotonicMicroseconds() + std::int64_t{limitMs} * 1000;
  const auto answered = [&] {
    for (;;) {
      const std::int64_t leftMs = (until - time.MonotonicMicroseconds()) / 1000;
      // With 90 ms left the ask is 90 ms, not 250; with nothing left it is 1 ms, so a limit of 0
      // still asks once.
      const auto ask = static_cast<std::uint32_t>(std::clamp<std::int64_t>(leftMs, 1, kAnswerAskMs));
      if (answering.AnswersWithin(window, ask)) return true;
      if (time.MonotonicMicroseconds() >= until) return false;
      time.ProcessPendingEvents();
    }
  };
  if (!answered()) return false;
  // A message is answered ahead of the input still in Tavrino's queue: the
  // search press of the link before may be waiting there to start a long
  // search. Once Tavrino has taken it, it is asked again.
  answering.WaitForOwnerInputIdle(window, kPressHandledTimeoutMs);
  // Shares the first round's end time. If the idle wait used it up, one last ask of 1 ms decides.
  return answered();
}

std::optional<LinkFailure> CheckPress(Uses<WindowTree, WindowState, ProcessFacts, InputState> windows,
                                      WindowHandle mainWindow, WindowHandle source, Point at) {
  WindowTree& tree = windows.Get<WindowTree>();
  ProcessFacts& processes = windows.Get<ProcessFacts>();
  // A main window that closed reads as disabled too.
  if (!tree.WindowExists(source) || !windows.Get<WindowState>().IsWindowEnabled(mainWindow)) {
    return LinkFailure::ScreenChanged;
  }
  Point pointer = at;
  if (const auto cursor = windows.Get<InputState>().CursorPos()) {
    // Widened to 64 bits so that the subtraction cannot overflow. Put at 100, a pointer read at
    // 102 passes and one at 103 is refused.
    if (std::abs(std::int64_t{cursor->X} - at.X) > kPointerSlackPx ||
        std::abs(std::int64_t{cursor->Y} - at.Y) > kPointerSlackPx) {
      return LinkFailure::PointOffTavrino;
    }
    pointer = *cursor;
  }
  // The press lands where the pointer is, not where it was meant to be.
  const WindowHandle under = tree.WindowAtPoint(pointer.X, pointer.Y);
  if (under == kNoWindow) return LinkFailure::PointOffTavrino;
  if (tree.TopLevelOf(under) == mainWindow) return std::nullopt;
  const std::uint32_t tavrino = processes.OwnerProcessId(mainWindow);
  // An owner of 0 is refused before the comparison, or two unknown owners would count as the same
  // process.
  if (tavrino == 0 || processes.OwnerProcessId(under) != tavrino) return LinkFailure::PointOffTavrino;
  return std::nullopt;
}

bool IsSelfOrDescendant(WindowTree& tree, WindowHandle window, WindowHandle ancestor) {
  // Bounded: a tree that changes while it is walked must not lead round in a circle.
  for (int depth = 0; window != kNoWindow && depth < kMaxWindowDepth; ++depth, window = tree.Parent(window)) {
    if (window == ancestor) return true;
  }
  return false;
}

WindowHandle CoveringOwnWindow(Uses<WindowTree, ProcessFacts> windows, WindowHandle mainWindow, WindowHandle source,
                               const WindowRect& frame, Point at) {
  WindowTree& tree = windows.Get<WindowTree>();
  ProcessFacts& processes = windows.Get<ProcessFacts>();
  // Right and Bottom are exclusive: a frame from 100 to 200 holds 100 to 199.
  const bool inside = at.X >= frame.Left && at.X < frame.Right && at.Y >= frame.Top && at.Y < frame.Bottom;
  if (!inside) return kNoWindow;
  const WindowHandle under = tree.WindowAtPoint(at.X, at.Y);
  if (under == kNoWindow || IsSelfOrDescendant(tree, under, source)) return kNoWindow;
  const bool ownTree = tree.TopLevelOf(under) == mainWindow;
  const bool ownProcess = processes.OwnerProcessId(under) == processes.OwnerProcessId(mainWindow);
  return ownTree || ownProcess ? under : kNoWindow;
}

bool HoldsTypedText(const std::string& className) {
  std::string lower = className;
  // Only A to Z are folded, whatever the locale: "TMaskEdit" becomes "tmaskedit", which contains
  // "edit".
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower.find("edit") != std::string::npos || lower.find("textbox") != std::string::npos ||
         lower.find("memo") != std::string::npos;
}

WindowHandle TelFieldAt(WindowTree& tree, WindowHandle searchWindow, Point tel) {
  const WindowHandle under = tree.WindowAtPoint(tel.X, tel.Y);
  // The search window needs its own test, because IsSelfOrDescendant accepts the window itself.
  if (under == kNoWindow || under == searchWindow || !IsSelfOrDescendant(tree, under, searchWindow)) {
    return kNoWindow;
  }
  return HoldsTypedText(tree.ClassName(under)) ? under : kNoWindow;
}

}  // namespace tavrino
