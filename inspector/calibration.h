#pragma once

// A calibration in the pick mode: the four points in the order the link
// presses them, one pick each. The tool names the point it records next, so a
// pick on the search screen stands for one control only, never for three
// pairs of one offset. What it says is calibration_texts.h's.

#include "driver/link_step.h"
#include "driver/window_system.h"
#include "inspector/pick.h"
#include "settings/link_settings.h"

namespace tavrino {

// Why a pick cannot stand for the point asked for.
enum class PickRefusal {
  None,               // taken
  NoOffset,           // on no MDI child, or its frame could not be read
  SearchScreenFirst,  // the search screen, when the menu's button is asked for
  OtherProgram,       // a window of another main window than the menu's
  OnTheMenu,          // the recorded menu, when a search-screen control is asked for
  OtherSearchScreen,  // another MDI child than the one the clear button was on
};

class Calibration {
 public:
  // AUTO_LINK and WAIT_SEC of `settings` go into the result as they were read.
  explicit Calibration(const LinkSettings& settings);

  // The point the next pick is taken as.
  LinkStep Next() const { return m_next; }
  // True when some points of the round are recorded and others are not.
  bool InProgress() const { return m_next != LinkStep::MenuButton; }
  // The settings the picks so far make.
  const LinkSettings& Result() const { return m_result; }

  // Records `pick` as the point Next() names and moves on to the next point
  // (after the fourth, to the first again), when it can stand for it;
  // otherwise says why not and asks for the same point again.
  PickRefusal Take(const Pick& pick);

 private:
  PickRefusal RefusalOf(const Pick& pick) const;
  void Record(const Pick& pick);

  LinkSettings m_result;
  LinkStep m_next = LinkStep::MenuButton;
  WindowHandle m_main = kNoWindow;
  WindowHandle m_menu = kNoWindow;
  WindowHandle m_search = kNoWindow;
};

}  // namespace tavrino
