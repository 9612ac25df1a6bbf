#include "inspector/calibration.h"

namespace tavrino {

Calibration::Calibration(const LinkSettings& settings) {
  m_result.AutoLink = settings.AutoLink;
  m_result.WaitSec = settings.WaitSec;
}

PickRefusal Calibration::Take(const Pick& pick) {
  const PickRefusal refusal = RefusalOf(pick);
  if (refusal == PickRefusal::None) Record(pick);
  return refusal;
}

PickRefusal Calibration::RefusalOf(const Pick& pick) const {
  if (!pick.MdiChild || !pick.Offset) return PickRefusal::NoOffset;
  if (m_next == LinkStep::MenuButton) {
    return pick.Role == PickRole::SearchScreen ? PickRefusal::SearchScreenFirst : PickRefusal::None;
  }
  if (pick.TopLevel->Handle != m_main) return PickRefusal::OtherProgram;
  if (pick.MdiChild->Handle == m_menu) return PickRefusal::OnTheMenu;
  if (m_next != LinkStep::ClearButton && pick.MdiChild->Handle != m_search) return PickRefusal::OtherSearchScreen;
  return PickRefusal::None;
}

void Calibration::Record(const Pick& pick) {
  const WindowInfo& child = *pick.MdiChild;
  const Point offset = *pick.Offset;
  // The control the link will compare before its press: the deepest window
  // there, the screen itself for a control drawn without a window of its
  // own. A caption only for a button of its own window whose text may be
  // shown; the telephone field has none.
  const WindowInfo& control = pick.Control ? *pick.Control : child;
  const std::string text = pick.Control && !control.TextHidden && m_next != LinkStep::TelField ? control.Caption
                                                                                               : std::string();
  ControlSettings& c = m_result.Controls;
  switch (m_next) {
    case LinkStep::MenuButton:
      m_main = pick.TopLevel->Handle;
      m_menu = child.Handle;
      m_result.MainClass = pick.TopLevel->ClassName;
      m_result.MainCaption = pick.TopLevel->Caption;
      m_result.MenuClass = child.ClassName;
      m_result.MenuCaption = child.Caption;
      m_result.MenuButtonPos = offset;
      c.MenuButtonClass = control.ClassName;
      c.MenuButtonText = text;
      m_next = LinkStep::ClearButton;
      break;
    case LinkStep::ClearButton:
      m_search = child.Handle;
      m_result.FindClass = child.ClassName;
      m_result.FindCaption = child.Caption;
      m_result.ClearButtonPos = offset;
      c.ClearButtonClass = control.ClassName;
      c.ClearButtonText = text;
      m_next = LinkStep::TelField;
      break;
    case LinkStep::TelField:
      m_result.TelPos = offset;
      c.TelClass = control.ClassName;
      m_next = LinkStep::SearchButton;
      break;
    case LinkStep::SearchButton:
      m_result.FindButtonPos = offset;
      c.FindButtonClass = control.ClassName;
      c.FindButtonText = text;
      m_next = LinkStep::MenuButton;
      break;
    case LinkStep::None:  // never the next point
      break;
  }
}

}  // namespace tavrino
