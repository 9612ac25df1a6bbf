#pragma once

// A scripted window system for the driver's tests: a small window tree, a
// clock that only Sleep, Pause (and the scripts) move, and the record of every call in
// order as readable text. It plays every role of the window system.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

class FakeWindowSystem : public WindowTree,
                         public WindowState,
                         public ProcessFacts,
                         public Answering,
                         public InputState,
                         public WindowControl,
                         public PinMarks,
                         public Input,
                         public Time {
 public:
  struct Window {
    WindowHandle Parent = kNoWindow;
    std::string ClassName;
    std::string Caption;
    bool Visible = true;
    bool Minimized = false;
    bool Maximized = false;
    bool TopMost = false;
    bool KeptOutOfTopMost = false;  // asked into the top-most band, it stays out (Wine, with a box up)
    bool Enabled = true;
    bool Destroyed = false;
    std::uint32_t ProcessId = 4242;
    std::string ProcessName = "Tavrino.exe";
    std::optional<IntegrityLevel> Integrity;  // its program's level; nullopt: TargetIntegrity
    std::optional<LaunchId> PinMark;
    std::optional<WindowRect> Rect = WindowRect{};  // nullopt: the frame cannot be read
    int VisibleFromTest = 0;                        // > 0: turns visible at that visibility test
    int ZOrder = 0;  // among its siblings, lower is further in front; equal ones in the order added
  };

  // Adds a window as the last child of `parent` (kNoWindow: top level); handles count from 1.
  WindowHandle Add(WindowHandle parent, std::string className, std::string caption, WindowRect rect = {});
  Window& Get(WindowHandle window);

  const std::vector<std::string>& Calls() const { return m_calls; }
  int Count(const std::string& prefix) const;
  // The recorded calls that begin with one of `prefixes`, in order.
  std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes) const;
  // The recorded calls but those that begin with one of `prefixes`.
  std::vector<std::string> CallsWithout(const std::vector<std::string>& prefixes) const;
  // The calls that begin with one of `prefixes`, each with the clock (Now) as
  // the call began.
  std::vector<std::pair<std::string, std::int64_t>> Timeline(const std::vector<std::string>& prefixes) const;

  // Scripting.
  bool ButtonsSwapped = false;
  // Added to the pointer's position as it is read back (display scaling).
  Point CursorReadsOffBy{};
  WindowRect Screen{0, 0, 1280, 1024};
  // Windows of other programs in front of a point: what WindowAtPoint gives.
  std::map<std::pair<std::int32_t, std::int32_t>, WindowHandle> InFront;
  std::optional<IntegrityLevel> TargetIntegrity = 0x2000;
  std::optional<IntegrityLevel> OwnIntegrityLevel = 0x2000;
  std::optional<bool> InputDesktopOurs = true;
  bool Responding = true;
  // While Responding is false: when Tavrino answers again (Now, µs). Until
  // then what was asked of it without waiting (the pin, the show state) waits
  // too, and is done as it wakes.
  std::optional<std::int64_t> AnswersAgainAt;
  // Characters the target takes before it stops answering (and Responding
  // turns false); -1: it never stops.
  int CharactersBeforeHang = -1;
  LaunchId Own{100, 7000};
  std::int64_t Now = 1'000'000;   // microseconds; Sleep and Pause move it
  std::int64_t YieldTakes = 100;  // µs that pass in a Sleep(0) or Pause(0)
  std::function<void()> OnProcessPendingEvents;
  std::function<void()> OnInjectMouseButton;
  std::function<void()> OnSendCharacter;  // after it was taken: the time Tavrino took to handle it
  // The first call whose record starts with this text throws std::runtime_error.
  std::string ThrowOn;
  // Told of every call as it is recorded, before the call acts.
  std::function<void(const std::string& call)> OnCall;

  // The telephone field: each character the target takes is added to this
  // window's caption (its text); a press inside FieldClearedBy empties it.
  WindowHandle TypedField = kNoWindow;
  WindowHandle FieldClearedBy = kNoWindow;
  int LoseCharacter = 0;          // > 0: this character (counted over the run) never reaches the field, once
  std::size_t FieldMaxBytes = 0;  // > 0: the field takes no more
  int StrayKeyAfter = 0;          // > 0: a stray key reaches the field after this character, once
  char StrayKey = 'x';
  bool FieldAnswers = true;  // false: reading the field back gets no answer
  int FieldSilentReads = 0;  // > 0: so many reads of the field get no answer first
  // What the field shows for what it holds (a field that formats the number).
  std::function<std::string(const std::string&)> FieldFormat;
  // Tavrino's keyboard focus; a press on the telephone field or the clear
  // button moves it there when FocusFollowsPress.
  WindowHandle Focus = kNoWindow;
  bool FocusFollowsPress = true;
  // The tick of the last input anyone made; the link's own pointer moves and
  // presses set it, as under Wine.
  std::optional<std::uint32_t> LastInput = 0;
  // Polls of "a key or button held" that still find one held.
  int HeldDownPolls = 0;
  // µs that raising the finer timer takes, and how often it was raised.
  std::int64_t FineTimerTakes = 0;
  int FineTimerRaises = 0;
  // The window whose pin the crash guard would release now.
  std::optional<WindowHandle> GuardedPin;

  WindowHandle FindChildWindow(WindowHandle parent, const std::string& className,
                               const std::optional<std::string>& caption) override;
  std::vector<WindowHandle> Descendants(WindowHandle parent) override;
  // Earlier children are in front, as the window manager lists them.
  std::vector<WindowHandle> Children(WindowHandle parent) override;
  std::string ClassName(WindowHandle window) override;
  std::string Caption(WindowHandle window) override { return Get(window).Caption; }
  WindowHandle Parent(WindowHandle window) override { return Get(window).Parent; }
  bool WindowExists(WindowHandle window) override;
  bool IsMinimized(WindowHandle window) override;
  bool IsMaximized(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsTopMost(WindowHandle window) override;
  std::optional<WindowRect> GetWindowRect(WindowHandle window) override;
  WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) override;
  WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) override;
  WindowHandle TopLevelOf(WindowHandle window) override;
  bool IsOnAnyScreen(std::int32_t x, std::int32_t y) override;
  std::optional<Point> CursorPos() override;
  bool MouseButtonsSwapped() override;
  std::uint32_t OwnerProcessId(WindowHandle window) override { return Get(window).ProcessId; }
  std::string OwnerProcessName(WindowHandle window) override { return Get(window).ProcessName; }
  std::optional<LaunchId> PinMarkOf(WindowHandle window) override;
  std::optional<IntegrityLevel> OwnerIntegrity(WindowHandle window) override {
    return Get(window).Integrity ? Get(window).Integrity : TargetIntegrity;
  }
  std::optional<IntegrityLevel> OwnIntegrity() override { return OwnIntegrityLevel; }
  std::optional<bool> InputDesktopIsOurs() override { return InputDesktopOurs; }
  bool IsResponding(WindowHandle window, std::uint32_t timeoutMs) override;
  bool AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) override;

  void SetWindowTopMostAsync(WindowHandle window, bool topMost) override;
  void SetPinMark(WindowHandle window, const LaunchId& maker) override;
  void ClearPinMark(WindowHandle window) override;
  // Neither is recorded: what the crash guard knows is kept in GuardedPin.
  void GuardPin(WindowHandle window) override { GuardedPin = window; }
  void UnguardPin() override { GuardedPin.reset(); }
  LaunchId OwnLaunch() override { return Own; }
  void SetForegroundWindow(WindowHandle window) override;
  void ShowWindowAsync(WindowHandle window, ShowCommand command) override;
  void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) override;
  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) override;
  bool SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) override;
  std::optional<std::string> ReadText(WindowHandle window, std::size_t maxBytes, std::uint32_t timeoutMs) override;
  bool BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) override;
  // Neither of these is recorded: they only read the clock and the input.
  std::optional<std::uint32_t> LastInputTick() override { return LastInput; }
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(Now / 1000); }
  // Held for HeldDownPolls polls; its release, after the last of them, is input.
  bool AnyKeyOrButtonDown() override;
  void Sleep(std::uint32_t milliseconds) override;
  void Pause(std::uint32_t milliseconds) override;
  // Not recorded: counted in FineTimerRaises, and takes FineTimerTakes.
  void RaiseFineTimer() override;
  void ProcessPendingEvents() override;
  std::int64_t MonotonicMicroseconds() override;
  // The caption's characters, counted as UTF-8: the tests write captions in UTF-8.
  std::uint32_t TextLength(WindowHandle window) override;
  WindowHandle KeyboardFocusOf(WindowHandle window) override;

 private:
  void Record(std::string call);
  // Moves the clock by a sleep or a pause of `milliseconds` (0: a yield).
  void Pass(std::uint32_t milliseconds);
  // Tavrino wakes when AnswersAgainAt has come, and does what was asked of it
  // while it slept.
  void WakeIfDue();
  // Done now by a Tavrino that answers, else once it wakes.
  void WhenAnswering(std::function<void()> effect);
  void CollectBelow(WindowHandle parent, std::vector<WindowHandle>& found);
  bool Contains(WindowHandle window, std::int32_t x, std::int32_t y);

  Point m_cursor;

  std::vector<Window> m_windows;
  std::vector<std::string> m_calls;
  std::vector<std::int64_t> m_times;  // Now as each call began
  int m_visibilityTests = 0;
  std::vector<std::function<void()>> m_pending;
  int m_charactersTaken = 0;
  int m_frontMost = 0;
};

}  // namespace tavrino
