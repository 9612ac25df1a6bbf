#include "driver/link_outcome.h"

#include "driver/messages.h"

namespace tavrino {

const char* MessageOf(LinkFailure failure) {
  switch (failure) {
    case LinkFailure::NoTelNo: return kMessageNoTelNo;
    case LinkFailure::TavrinoNotRunning: return kMessageStartTavrino;
    case LinkFailure::NoMdiClient: return kMessageNoMdiClient;
    case LinkFailure::UnknownMenuState: return kMessageUnknownMenuState;
    case LinkFailure::NotVisible: return kMessageNotVisible;
    case LinkFailure::MainMenuMissing: return kMessageOpenMainMenu;
    case LinkFailure::SearchScreenMissing: return kMessageBackToMainMenu;
  }
  return "";
}

std::string MessageOf(const LinkOutcome& outcome, const ToUtf8Function&) {
  return outcome.IsFailed() ? MessageOf(outcome.Failure) : std::string();
}

}  // namespace tavrino
