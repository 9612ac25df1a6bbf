#include "driver/link_retry.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrino {
namespace {

// Every failure, with whether the agent can mend it while the caller waits.
TEST(OffersRetry, OnlyTheFailuresTheAgentCanMend) {
  const struct {
    LinkFailure failure;
    bool offered;
  } cases[] = {
      {LinkFailure::NoTelNo, false},
      {LinkFailure::TavrinoNotRunning, true},  // Tavrino started
      {LinkFailure::NoMdiClient, false},
      {LinkFailure::UnknownMenuState, true},  // a main menu opened or closed
      {LinkFailure::NotVisible, false},
      {LinkFailure::MainMenuMissing, true},      // the main menu opened
      {LinkFailure::SearchScreenMissing, true},  // back on the main menu
      {LinkFailure::NumberRefused, false},
      {LinkFailure::NotResponding, true},
      {LinkFailure::StoppedResponding, true},
      {LinkFailure::PointOffTavrino, true},  // another program's window moved away
      {LinkFailure::ScreenChanged, false},
      {LinkFailure::HigherIntegrity, false},
      {LinkFailure::InputDesktopElsewhere, false},
      {LinkFailure::TurnTimedOut, true},
      {LinkFailure::TurnRefused, false},
      {LinkFailure::LinkProblem, false},
      {LinkFailure::FieldMismatch, true},
      {LinkFailure::CoveredByTavrino, true},  // the record over the point closed
      {LinkFailure::AgentInput, true},        // hands off the keyboard and mouse
      {LinkFailure::ControlChanged, false},   // the settings must change first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MessageOf(c.failure));
    EXPECT_EQ(OffersRetry(c.failure), c.offered);
    EXPECT_EQ(OffersRetry(LinkOutcome::Failed(c.failure, "0312345678")), c.offered);
  }
}

TEST(OffersRetry, NeverWhenTheLinkDidNotFail) {
  for (const LinkOutcome& outcome : {LinkOutcome::Linked(), LinkOutcome::HaltedAt(LinkStep::ClearButton),
                                     LinkOutcome::Withdrawn(), LinkOutcome::Repeated()}) {
    EXPECT_FALSE(OffersRetry(outcome));
  }
}

}  // namespace
}  // namespace tavrino
