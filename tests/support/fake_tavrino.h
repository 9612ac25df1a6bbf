#pragma once

// A running Tavrino on the fake window system: main window, MDI client, the
// main menu and the search screen, with the settings that find them.

#include <string>
#include <vector>

#include "driver/link.h"
#include "tests/support/fake_window_system.h"

namespace tavrino {

struct FakeTavrino {
  FakeTavrino() {
    settings.MainClass = "TfrmTavrinoMain";
    settings.MainCaption = "Tavrino";
    settings.MenuClass = "TfrmMenu";
    settings.MenuCaption = "Main Menu";
    settings.MenuButtonPos = {20, 30};
    settings.FindClass = "TfrmSearch";
    settings.FindCaption = "Customer Search";
    settings.ClearButtonPos = {40, 50};
    settings.TelPos = {60, 70};
    settings.FindButtonPos = {80, 90};
  }

  LinkOutcome Link(const std::string& telNo = "03") {
    LinkTrace off(false);
    return outcome = RunLink(windows, settings, telNo, off);
  }
  // The search screen's controls under its three points, the telephone field
  // a text box that takes what is typed and that the clear button empties.
  void AddSearchControls() {
    clearButton = windows.Add(searchWindow, "TButton", "Clear", {165, 185, 175, 195});
    telField = windows.Add(searchWindow, "TEdit", "", {185, 205, 195, 215});
    findButton = windows.Add(searchWindow, "TButton", "Search", {205, 225, 215, 235});
    windows.TypedField = telField;
    windows.FieldClearedBy = clearButton;
  }
  // A second menu-class window: the state in which the search screen is up already.
  WindowHandle AddSecondMenuWindow() { return windows.Add(mdiClient, "TfrmMenu", "Sub Menu", {0, 0, 10, 10}); }

  // The last pointer move, and everything recorded after it but the clock and
  // the checks.
  std::string LastCursor() const {
    const auto moves = windows.CallsStartingWith({"SetCursorPos"});
    return moves.empty() ? "" : moves.back();
  }
  std::vector<std::string> CallsAfterLastCursor() const {
    const auto calls =
        windows.CallsWithout({"IsResponding", "ClearPinMark", "MonotonicMicroseconds", "Sleep", "Pause", "IsTopMost"});
    auto it = calls.end();
    while (it != calls.begin() && !(it - 1)->starts_with("SetCursorPos")) {
      --it;
    }
    return {it, calls.end()};
  }

  FakeWindowSystem windows;
  LinkSettings settings;
  LinkOutcome outcome;
  WindowHandle mainWindow = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino", {100, 50, 1100, 850});
  WindowHandle mdiClient = windows.Add(mainWindow, "MDIClient", "", {104, 100, 1096, 846});
  // In front of the search screen, but small: its frame holds the menu
  // button's point and none of the search screen's, so each press lands on
  // the window it was computed from.
  WindowHandle menuWindow = windows.Add(mdiClient, "TfrmMenu", "Main Menu", {110, 120, 160, 170});
  WindowHandle searchWindow = windows.Add(mdiClient, "TfrmSearch", "Customer Search", {130, 140, 930, 740});
  WindowHandle clearButton = kNoWindow, telField = kNoWindow, findButton = kNoWindow;
};

}  // namespace tavrino
