/*
 * Sorts link failures into those worth a second try and those not, with one overload for a bare
 * failure and one for a whole outcome that defers to it.
 */
#include "driver/link_retry.h"

namespace tavrino {

bool OffersRetry(LinkFailure failure) {
  switch (failure) {
    case LinkFailure::TavrinoNotRunning:
    case LinkFailure::UnknownMenuState:
    case LinkFailure::MainMenuMissing:
    case LinkFailure::SearchScreenMissing:
    case LinkFailure::NotResponding:
    case LinkFailure::StoppedResponding:
    case LinkFailure::PointOffTavrino:
    case LinkFailure::CoveredByTavrino:
    case LinkFailure::AgentInput:
    case LinkFailure::FieldMismatch:
    case LinkFailure::TurnTimedOut:
      return true;
    case LinkFailure::NoTelNo:
    case LinkFailure::NoMdiClient:
    case LinkFailure::NotVisible:
    case LinkFailure::NumberRefused:
    case LinkFailure::ScreenChanged:
    case LinkFailure::HigherIntegrity:
    case LinkFailure::InputDesktopElsewhere:
    case LinkFailure::TurnRefused:
    case LinkFailure::LinkProblem:
    // Pressed again, the same control is under the same point: the settings
    // must change first.
    case LinkFailure::ControlChanged:
      return false;
  }
  // Reached only by a value that matches no enumerator; with no default label, a compiler can warn
  // when a new failure is left unsorted.
  return false;
}

// The failure is looked at only once the outcome is known to have failed.
bool OffersRetry(const LinkOutcome& outcome) { return outcome.IsFailed() && OffersRetry(outcome.Failure); }

}  // namespace tavrino
