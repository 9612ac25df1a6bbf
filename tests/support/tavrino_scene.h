#pragma once

// The Tavrino the inspector's tests look at, on the fake window system.

#include <string>

#include "tests/support/fake_window_system.h"
#include "inspector/inspection.h"
#include "inspector/report.h"
#include "settings/link_settings.h"

namespace tavrino {

// Tavrino with its main menu and its search screen both open: the menu has a
// button that opens the search screen; the search screen has clear, telephone
// and search controls.
struct TavrinoScene {
  TavrinoScene() {
    settings.MainClass = "TDemoMain";
    settings.MainCaption = "Tavrino";
    settings.MenuClass = "TMenuForm";
    settings.MenuCaption = "Main menu";
    settings.FindClass = "TFindForm";
    settings.FindCaption = "Customer search";
    settings.MenuButtonPos = {50, 55};
    settings.ClearButtonPos = {40, 40};
    settings.TelPos = {50, 100};
    settings.FindButtonPos = {260, 100};
  }

  void BuildTavrino(bool searchOpen = true) {
    main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {100, 50, 900, 650});
    mdi = windows.Add(main, "MDIClient", "", {104, 100, 896, 646});
    menu = windows.Add(mdi, "TMenuForm", "Main menu", {110, 110, 410, 410});
    menuButton = windows.Add(menu, "TButton", "Search screen", {130, 150, 230, 180});
    if (!searchOpen) return;
    search = windows.Add(mdi, "TFindForm", "Customer search", {420, 110, 880, 500});
    clearButton = windows.Add(search, "TButton", "Clear", {440, 140, 520, 170});
    telField = windows.Add(search, "TEdit", "", {440, 200, 640, 225});
    findButton = windows.Add(search, "TButton", "Search", {660, 200, 740, 230});
  }

  TavrinoScene(const TavrinoScene&) = delete;
  TavrinoScene& operator=(const TavrinoScene&) = delete;

  Inspection Inspected() { return Inspect(windows, settings); }

  std::string Report(const Inspection& inspection) {
    ReportHeader header;
    header.Version = "1.0.0";
    header.LinkExeVersion = "1.0.0";
    header.SettingsPathUtf8 = "C:\\TavrinoLink.ini";
    return FormatReport(header, settings, inspection, Identity);
  }

  // The tests' texts are UTF-8 already, as the system's code page turns them.
  static std::string Identity(const std::string& text) { return text; }

  FakeWindowSystem windows;
  LinkSettings settings;
  WindowHandle main = 0, mdi = 0, menu = 0, menuButton = 0, search = 0, clearButton = 0, telField = 0,
               findButton = 0;
};

}  // namespace tavrino
