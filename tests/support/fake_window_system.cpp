/*
 * Plays a small window tree, a clock and a target program that can stop answering, and writes down
 * calls as text for the tests to compare. Windows live in one vector and are named by their place
 * in it; parent handles make the tree, from which finding, hit testing and visibility are worked
 * out. Most calls pass through Record, which stores the text with the clock and can run a hook or
 * throw. Nothing happens by itself: time moves inside calls or by script, and a sleeping target
 * wakes only when a later call checks the clock. Requests made of it meanwhile wait in a queue and
 * run in order on waking.
 */
#include "tests/support/fake_window_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tavrino {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string YesNo(bool value) { return value ? "true" : "false"; }

// As the window manager compares classes and captions: whole, letter case ignored.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  // The four-iterator form makes texts of different length unequal without reading past the
  // shorter one. Only A to Z are folded, so other bytes, such as the UTF-8 of an accented letter,
  // must match exactly.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

// The handle is the vector's size after the push, so the first window is 1 and handle 3 is
// m_windows[2]. Windows are marked Destroyed, not erased, because erasing one would shift the
// handles of those after it.
WindowHandle FakeWindowSystem::Add(WindowHandle parent, std::string className, std::string caption, WindowRect rect) {
  Window window;
  window.Parent = parent;
  window.ClassName = std::move(className);
  window.Caption = std::move(caption);
  window.Rect = rect;
  m_windows.push_back(std::move(window));
  return m_windows.size();
}

// Throws for kNoWindow and for handles not given out yet, so a wrong handle fails the test at
// once. The reference points into the vector: do not keep it across an Add, which may move the
// windows.
FakeWindowSystem::Window& FakeWindowSystem::Get(WindowHandle window) {
  if (window == kNoWindow || window > m_windows.size()) {
    throw std::out_of_range("no such window: " + std::to_string(window));
  }
  return m_windows[window - 1];
}

// The match is on plain text, so "Sleep(1" also counts "Sleep(10)". Close the bracket in the
// prefix to mean one exact argument.
int FakeWindowSystem::Count(const std::string& prefix) const {
  return static_cast<int>(
      std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
}

std::vector<std::string> FakeWindowSystem::CallsStartingWith(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> found;
  for (const auto& call : m_calls) {
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return call.starts_with(p); })) {
      found.push_back(call);
    }
  }
  return found;
}

// An empty list of prefixes keeps the whole record here, while CallsStartingWith gives nothing for
// one.
std::vector<std::string> FakeWindowSystem::CallsWithout(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> kept;
  for (const auto& call : m_calls) {
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return call.starts_with(p); })) {
      kept.push_back(call);
    }
  }
  return kept;
}

std::vector<std::pair<std::string, std::int64_t>> FakeWindowSystem::Timeline(
    const std::vector<std::string>& prefixes) const {
  std::vector<std::pair<std::string, std::int64_t>> kept;
  for (std::size_t i = 0; i < m_calls.size(); ++i) {
    if (std::any_of(prefixes.begin(), prefixes.end(),
                    [&](const std::string& p) { return m_calls[i].starts_with(p); })) {
      kept.emplace_back(m_calls[i], m_times[i]);
    }
  }
  return kept;
}

// Calls and times are pushed together, as Timeline pairs them by index. The text is stored before
// the hook and the throw, so a scripted failure still shows in the record. SetCursorPos, for one,
// records before it acts, so a throw there leaves the pointer where it was.
void FakeWindowSystem::Record(std::string call) {
  m_calls.push_back(std::move(call));
  m_times.push_back(Now);
  if (OnCall) OnCall(m_calls.back());
  if (!ThrowOn.empty() && m_calls.back().starts_with(ThrowOn)) {
    // Cleared before the throw, so that one call fails and the calls made while handling the
    // failure go through.
    ThrowOn.clear();
    throw std::runtime_error("scripted failure: " + m_calls.back());
  }
}

// Looks at direct children only. A caption of nullopt accepts any window of the class, while an
// empty string accepts only an empty caption.
WindowHandle FakeWindowSystem::FindChildWindow(WindowHandle parent, const std::string& className,
                                               const std::optional<std::string>& caption) {
  // Front to back, as the window manager finds them.
  WindowHandle found = kNoWindow;
  for (const WindowHandle h : Children(parent)) {
    const Window& w = m_windows[h - 1];
    if (EqualIgnoringCase(w.ClassName, className) && (!caption || EqualIgnoringCase(w.Caption, *caption))) {
      found = h;
      break;
    }
  }
  // The result is part of the text, so the search comes first. What OnCall changes here shows from
  // the next call on, not in this answer.
  Record("FindChildWindow(" + std::to_string(parent) + ", " + Quoted(className) + ", " +
         (caption ? Quoted(*caption) : "any") + ") = " + std::to_string(found));
  return found;
}

// Depth first in the order added, without regard to ZOrder: a window is followed by everything
// below it before its next sibling comes.
void FakeWindowSystem::CollectBelow(WindowHandle parent, std::vector<WindowHandle>& found) {
  for (WindowHandle h = 1; h <= m_windows.size(); ++h) {
    if (m_windows[h - 1].Parent == parent) {
      found.push_back(h);
      CollectBelow(h, found);
    }
  }
}

std::vector<WindowHandle> FakeWindowSystem::Descendants(WindowHandle parent) {
  Record("Descendants(" + std::to_string(parent) + ")");
  std::vector<WindowHandle> found;
  CollectBelow(parent, found);
  return found;
}

std::string FakeWindowSystem::ClassName(WindowHandle window) {
  const std::string name = Get(window).ClassName.substr(0, 254);
  Record("ClassName(" + std::to_string(window) + ") = " + Quoted(name));
  return name;
}

// Called by the methods whose answer depends on the target being awake, before they read any
// state, so that effects due by now are already in place.
void FakeWindowSystem::WakeIfDue() {
  if (!Responding && AnswersAgainAt && Now >= *AnswersAgainAt) {
    Responding = true;
    // Without the reset, a later hang would end at its first check, since the old wake time has
    // passed already.
    AnswersAgainAt.reset();
  }
  if (!Responding) return;
  // The queue is emptied before its effects run, so each runs once and one that queues something
  // new does not change the vector being walked.
  for (auto& effect : std::exchange(m_pending, {})) effect();
}

// Waking first lets older requests run before this one, which keeps the last request the one that
// counts.
void FakeWindowSystem::WhenAnswering(std::function<void()> effect) {
  WakeIfDue();
  if (Responding) {
    effect();
  } else {
    m_pending.push_back(std::move(effect));
  }
}

void FakeWindowSystem::SetForegroundWindow(WindowHandle window) {
  Record("SetForegroundWindow(" + std::to_string(window) + ")");
}

bool FakeWindowSystem::IsMinimized(WindowHandle window) {
  WakeIfDue();
  const bool result = Get(window).Minimized;
  Record("IsMinimized(" + std::to_string(window) + ") = " + YesNo(result));
  return result;
}

bool FakeWindowSystem::IsMaximized(WindowHandle window) {
  WakeIfDue();
  const bool result = Get(window).Maximized;
  Record("IsMaximized(" + std::to_string(window) + ") = " + YesNo(result));
  return result;
}

// Visibility is left to the script: a target that hides itself again is what
// the visibility wait is for.
void FakeWindowSystem::ShowWindowAsync(WindowHandle window, ShowCommand command) {
  const bool maximize = command == ShowCommand::ShowMaximized;
  Record("ShowWindowAsync(" + std::to_string(window) + ", " + (maximize ? "ShowMaximized" : "Restore") + ")");
  // Captures the handle and looks the window up when the effect runs: a reference taken now could
  // dangle if windows are added before the target wakes.
  WhenAnswering([this, window, maximize] {
    Get(window).Minimized = false;
    Get(window).Maximized = maximize;
  });
}

// The counter is shared by all windows. With VisibleFromTest = 3, two tests of another window are
// enough for this one to turn visible at its own first test.
bool FakeWindowSystem::IsWindowVisible(WindowHandle window) {
  ++m_visibilityTests;
  Window& w = Get(window);
  if (w.VisibleFromTest > 0 && m_visibilityTests >= w.VisibleFromTest) {
    w.Visible = true;
  }
  bool visible = true;
  // One hidden ancestor hides the window, whatever its own flag says.
  for (WindowHandle h = window; h != kNoWindow; h = Get(h).Parent) {
    visible = visible && Get(h).Visible;
  }
  Record("IsWindowVisible(" + std::to_string(window) + ") = " + YesNo(visible));
  return visible;
}

void FakeWindowSystem::WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) {
  Record("WaitForOwnerInputIdle(" + std::to_string(window) + ", " + std::to_string(timeoutMs) + ")");
}

std::optional<WindowRect> FakeWindowSystem::GetWindowRect(WindowHandle window) {
  const auto rect = Get(window).Rect;
  Record("GetWindowRect(" + std::to_string(window) + ") = " +
         (rect ? "{" + std::to_string(rect->Left) + ", " + std::to_string(rect->Top) + ", " +
                     std::to_string(rect->Right) + ", " + std::to_string(rect->Bottom) + "}"
               : "none"));
  return rect;
}

// The pointer stays on the screen, as the system clips it.
void FakeWindowSystem::SetCursorPos(std::int32_t x, std::int32_t y) {
  Record("SetCursorPos(" + std::to_string(x) + ", " + std::to_string(y) + ")");
  // Right and bottom lie just outside the screen, hence the -1: on the default screen x = 2000
  // ends at 1279. The record keeps the position asked for.
  m_cursor = {std::clamp(x, Screen.Left, Screen.Right - 1), std::clamp(y, Screen.Top, Screen.Bottom - 1)};
  LastInput = TickCount();
}

bool FakeWindowSystem::MouseButtonsSwapped() {
  Record("MouseButtonsSwapped() = " + YesNo(ButtonsSwapped));
  return ButtonsSwapped;
}

void FakeWindowSystem::InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) {
  Record(std::string("InjectMouseButton(") + (button == MouseButton::Left ? "Left" : "Right") + ", " +
         (down ? "down" : "up") + ", " + std::to_string(x) + ", " + std::to_string(y) + ")");
  LastInput = TickCount();
  // Hit testing uses the coordinates passed in, not the pointer's position, and only the press
  // acts, not the release.
  if (down && TypedField != kNoWindow && FieldClearedBy != kNoWindow && Contains(FieldClearedBy, x, y)) {
    Get(TypedField).Caption.clear();
  }
  if (down && FocusFollowsPress) {
    for (const WindowHandle control : {TypedField, FieldClearedBy}) {
      if (control != kNoWindow && Contains(control, x, y)) Focus = control;
    }
  }
  if (OnInjectMouseButton) OnInjectMouseButton();
}

bool FakeWindowSystem::SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) {
  WakeIfDue();
  // With CharactersBeforeHang = 2 two characters are taken and the third times out. The count then
  // stays at 0, so sends go on failing after a wake until a script sets it anew; -1 is never
  // counted down.
  const bool taken = Responding && CharactersBeforeHang != 0;
  if (CharactersBeforeHang > 0) --CharactersBeforeHang;
  if (!taken) {
    Responding = false;
    Now += std::int64_t{timeoutMs} * 1000;
  }
  Record("SendCharacter(" + std::to_string(window) + ", " + std::to_string(code) + ")" + (taken ? "" : " timed out"));
  // The text goes to TypedField whichever window the character was sent to. With LoseCharacter and
  // StrayKeyAfter both 2, typing "03" leaves "0x": the 3 is lost, then the stray key is added.
  if (taken && TypedField != kNoWindow) {
    std::string& text = Get(TypedField).Caption;
    const auto add = [&](char c) {
      if (FieldMaxBytes == 0 || text.size() < FieldMaxBytes) text += c;
    };
    // Counts what the target takes, including a lost character and one that a full field drops, so
    // the scripted positions refer to characters sent and not to the field's length.
    ++m_charactersTaken;
    if (m_charactersTaken == LoseCharacter) {
      LoseCharacter = 0;
    } else {
      add(static_cast<char>(code));
    }
    if (m_charactersTaken == StrayKeyAfter) {
      StrayKeyAfter = 0;
      add(StrayKey);
    }
  }
  if (taken && OnSendCharacter) OnSendCharacter();
  return taken;
}

std::optional<LaunchId> FakeWindowSystem::PinMarkOf(WindowHandle window) {
  const auto mark = Get(window).PinMark;
  Record("PinMarkOf(" + std::to_string(window) + ") = " + (mark ? std::to_string(mark->ProcessId) : "none"));
  return mark;
}

void FakeWindowSystem::SetWindowTopMostAsync(WindowHandle window, bool topMost) {
  Record("SetWindowTopMostAsync(" + std::to_string(window) + ", " + YesNo(topMost) + ")");
  // KeptOutOfTopMost is read when the effect runs, so a script can still change it while the
  // request waits.
  WhenAnswering([this, window, topMost] { Get(window).TopMost = topMost && !Get(window).KeptOutOfTopMost; });
}

void FakeWindowSystem::SetPinMark(WindowHandle window, const LaunchId& maker) {
  Record("SetPinMark(" + std::to_string(window) + ", " + std::to_string(maker.ProcessId) + ")");
  // Set at once even when the target sleeps, unlike the pin itself, so a window can carry the mark
  // before it is top-most.
  Get(window).PinMark = maker;
}

void FakeWindowSystem::ClearPinMark(WindowHandle window) {
  Record("ClearPinMark(" + std::to_string(window) + ")");
  Get(window).PinMark.reset();
}

void FakeWindowSystem::Sleep(std::uint32_t milliseconds) {
  Record("Sleep(" + std::to_string(milliseconds) + ")");
  Pass(milliseconds);
}

void FakeWindowSystem::Pause(std::uint32_t milliseconds) {
  Record("Pause(" + std::to_string(milliseconds) + ")");
  Pass(milliseconds);
}

void FakeWindowSystem::RaiseFineTimer() {
  ++FineTimerRaises;
  // Moves the clock without waking the target; a wake that falls due here happens at the next call
  // that checks.
  Now += FineTimerTakes;
}

void FakeWindowSystem::Pass(std::uint32_t milliseconds) {
  // A yield must cost something, or a loop of Sleep(0) would never reach its deadline. Widening
  // before the multiplication keeps long sleeps from wrapping at 32 bits.
  Now += milliseconds == 0 ? YieldTakes : std::int64_t{milliseconds} * 1000;
  WakeIfDue();
}

void FakeWindowSystem::ProcessPendingEvents() {
  Record("ProcessPendingEvents()");
  if (OnProcessPendingEvents) {
    OnProcessPendingEvents();
  }
}

// Reading the clock does not move it, so a loop that only reads the time and never sleeps or
// pauses would not end unless a script moves Now.
std::int64_t FakeWindowSystem::MonotonicMicroseconds() {
  Record("MonotonicMicroseconds() = " + std::to_string(Now));
  return Now;
}

std::vector<WindowHandle> FakeWindowSystem::Children(WindowHandle parent) {
  std::vector<WindowHandle> children;
  for (WindowHandle h = 1; h <= m_windows.size(); ++h) {
    if (m_windows[h - 1].Parent == parent && !m_windows[h - 1].Destroyed) children.push_back(h);
  }
  // The stable sort keeps siblings of equal ZOrder in the order added, which FindChildWindow and
  // the hit tests rely on to pick the front one.
  std::stable_sort(children.begin(), children.end(),
                   [&](WindowHandle a, WindowHandle b) { return Get(a).ZOrder < Get(b).ZOrder; });
  return children;
}

bool FakeWindowSystem::AnyKeyOrButtonDown() {
  if (HeldDownPolls == 0) return false;
  // With HeldDownPolls = 2 two polls say held and the third does not; the second one already
  // stamps the release as input.
  if (--HeldDownPolls == 0) LastInput = TickCount();
  return true;
}

std::optional<std::string> FakeWindowSystem::ReadText(WindowHandle window, std::size_t maxBytes,
                                                      std::uint32_t timeoutMs) {
  // The decrement runs only while the count is above 0, so it stops there instead of going
  // negative.
  const bool silent = FieldSilentReads > 0 && FieldSilentReads-- > 0;
  const bool answers = Responding && FieldAnswers && !silent && !Get(window).Destroyed;
  Record("ReadText(" + std::to_string(window) + ", " + std::to_string(maxBytes) + ", " + std::to_string(timeoutMs) +
         ")" + (answers ? "" : " no answer"));
  if (!answers) return std::nullopt;
  const std::string& text = Get(window).Caption;
  // Formatted first and cut after, so maxBytes limits what the field shows. An empty field gives
  // an empty string; nullopt means no answer.
  return (FieldFormat ? FieldFormat(text) : text).substr(0, maxBytes);
}

bool FakeWindowSystem::BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) {
  Record("BringToFrontOfMdi(" + std::to_string(mdiClient) + ", " + std::to_string(child) + ", " +
         std::to_string(timeoutMs) + ")" + (Responding ? "" : " no answer"));
  if (!Responding) return false;
  // Each call hands out a lower number, -1, then -2, so the latest child raised is in front of
  // earlier ones and of those left at 0. A window with another parent is left as it is, yet the
  // call still succeeds.
  if (Get(child).Parent == mdiClient) Get(child).ZOrder = --m_frontMost;
  return true;
}

bool FakeWindowSystem::WindowExists(WindowHandle window) {
  // The range is checked before Get, so an unknown handle gives false here instead of an
  // exception.
  const bool exists = window != kNoWindow && window <= m_windows.size() && !Get(window).Destroyed;
  Record("WindowExists(" + std::to_string(window) + ") = " + YesNo(exists));
  return exists;
}

bool FakeWindowSystem::IsWindowEnabled(WindowHandle window) {
  const bool enabled = Get(window).Enabled && !Get(window).Destroyed;
  Record("IsWindowEnabled(" + std::to_string(window) + ") = " + YesNo(enabled));
  return enabled;
}

bool FakeWindowSystem::IsTopMost(WindowHandle window) {
  WakeIfDue();
  const bool topMost = Get(window).TopMost;
  Record("IsTopMost(" + std::to_string(window) + ") = " + YesNo(topMost));
  return topMost;
}

bool FakeWindowSystem::Contains(WindowHandle window, std::int32_t x, std::int32_t y) {
  const auto& w = Get(window);
  // Left and top are inside, right and bottom are not: a frame from 165 to 175 holds x = 165 to
  // 174. A window without a readable frame holds no point.
  return w.Visible && !w.Destroyed && w.Rect && x >= w.Rect->Left && x < w.Rect->Right && y >= w.Rect->Top &&
         y < w.Rect->Bottom;
}

// Goes down one level at a time into the frontmost child that holds the point, and does not back
// out of it. In FakeTavrino (130, 150) leads from main window to MDI client to menu, although the
// search screen's frame holds it too.
WindowHandle FakeWindowSystem::WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) {
  if (!Contains(root, x, y)) return kNoWindow;
  WindowHandle current = root;
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (const WindowHandle child : Children(current)) {
      if (Contains(child, x, y)) {
        current = child;
        deeper = true;
        break;
      }
    }
  }
  return current;
}

WindowHandle FakeWindowSystem::WindowAtPoint(std::int32_t x, std::int32_t y) {
  WindowHandle found = kNoWindow;
  // An entry covers exactly one point, not its neighbours, and wins over the whole tree.
  if (const auto it = InFront.find({x, y}); it != InFront.end()) {
    found = it->second;
  } else {
    for (const WindowHandle top : Children(kNoWindow)) {
      if ((found = WindowAtPointWithin(top, x, y)) != kNoWindow) break;
    }
  }
  Record("WindowAtPoint(" + std::to_string(x) + ", " + std::to_string(y) + ") = " + std::to_string(found));
  return found;
}

WindowHandle FakeWindowSystem::TopLevelOf(WindowHandle window) {
  WindowHandle root = window;
  // Walks up until a window has no parent; kNoWindow comes back as kNoWindow.
  for (WindowHandle w = window; w != kNoWindow; w = Get(w).Parent) root = w;
  return root;
}

bool FakeWindowSystem::IsOnAnyScreen(std::int32_t x, std::int32_t y) {
  return x >= Screen.Left && x < Screen.Right && y >= Screen.Top && y < Screen.Bottom;
}

std::optional<Point> FakeWindowSystem::CursorPos() {
  // The offset touches only the reading: with {1, 0}, a pointer set to (100, 100) reads (101, 100)
  // each time and does not drift.
  const Point read{m_cursor.X + CursorReadsOffBy.X, m_cursor.Y + CursorReadsOffBy.Y};
  Record("CursorPos() = " + std::to_string(read.X) + ", " + std::to_string(read.Y));
  return read;
}

bool FakeWindowSystem::IsResponding(WindowHandle window, std::uint32_t timeoutMs) {
  WakeIfDue();
  Record("IsResponding(" + std::to_string(window) + ", " + std::to_string(timeoutMs) + ") = " + YesNo(Responding));
  return Responding;
}

// A Tavrino due to wake within the time-out answers as it wakes; otherwise the
// whole time-out passes.
bool FakeWindowSystem::AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) {
  WakeIfDue();
  const std::int64_t timeoutUs = std::int64_t{timeoutMs} * 1000;
  const bool answers = Responding || (AnswersAgainAt && *AnswersAgainAt <= Now + timeoutUs);
  Record("AnswersWithin(" + std::to_string(window) + ", " + std::to_string(timeoutMs) + ") = " + YesNo(answers));
  if (!Responding) {
    // Asleep at 1,000,000 and due at 1,200,000, a time-out of 500 ms gives true with the clock at
    // 1,200,000; one of 100 ms gives false at 1,100,000. The wake that follows runs the queued
    // effects before the caller goes on.
    Now = answers ? std::max(Now, *AnswersAgainAt) : Now + timeoutUs;
    WakeIfDue();
  }
  return answers;
}

std::uint32_t FakeWindowSystem::TextLength(WindowHandle window) {
  const std::string& text = Get(window).Caption;
  // Skips continuation bytes, those of the form 10xxxxxx: an accented letter stored as C3 A9
  // counts once, for C3. The length is that of the text held, not of what FieldFormat shows.
  const auto length = static_cast<std::uint32_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  Record("TextLength(" + std::to_string(window) + ") = " + std::to_string(length));
  return length;
}

WindowHandle FakeWindowSystem::KeyboardFocusOf(WindowHandle window) {
  Record("KeyboardFocusOf(" + std::to_string(window) + ") = " + std::to_string(Focus));
  return Focus;
}

}  // namespace tavrino
