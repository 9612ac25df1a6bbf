/*
 * Turns the way a link ended into the text shown for it. A failure picks a fixed message, whose
 * placeholders are then filled with the step's name and the caller's number. The number passes
 * through VisibleNumber and then the caller's conversion to UTF-8. Outcomes that did not fail give
 * an empty text.
 */
#include "driver/link_outcome.h"

#include <string_view>

#include "driver/messages.h"
#include "driver/replace_all.h"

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
    case LinkFailure::NumberRefused: return kMessageNumberRefused;
    case LinkFailure::NotResponding: return kMessageNotResponding;
    case LinkFailure::StoppedResponding: return kMessageStoppedResponding;
    case LinkFailure::PointOffTavrino: return kMessagePointOffTavrino;
    case LinkFailure::ScreenChanged: return kMessageScreenChanged;
    case LinkFailure::HigherIntegrity: return kMessageHigherIntegrity;
    case LinkFailure::InputDesktopElsewhere: return kMessageInputDesktop;
    case LinkFailure::TurnTimedOut: return kMessageTurnTimedOut;
    case LinkFailure::TurnRefused: return kMessageTurnRefused;
    case LinkFailure::LinkProblem: return kMessageLinkProblem;
    case LinkFailure::FieldMismatch: return kMessageFieldMismatch;
    case LinkFailure::CoveredByTavrino: return kMessageCoveredByTavrino;
    case LinkFailure::AgentInput: return kMessageAgentInput;
    case LinkFailure::ControlChanged: return kMessageControlChanged;
    case LinkFailure::FieldNotRead: return kMessageFieldNotRead;
    case LinkFailure::FieldNotVerifiable: return kMessageFieldNotVerifiable;
  }
  // Reached only by a value outside the enumerators; an empty text rather than null, since the
  // overload below builds a std::string from it.
  return "";
}

bool MessageMustStayOnTop(const LinkOutcome& outcome) {
  // A link that failed by itself may have left its unpin to a Tavrino that has
  // not done it yet.
  return outcome.IsFailed() &&
         (outcome.Failure == LinkFailure::NotResponding || outcome.Failure == LinkFailure::StoppedResponding ||
          outcome.Failure == LinkFailure::LinkProblem);
}

std::string VisibleNumber(const std::string& telNo) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string visible;
  for (const char c : telNo) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // The high half of the byte comes first: a Tab, 0x09, gives 0 and 9, so "<09>"; 0x7F gives
      // "<7F>".
      visible += {'<', kHex[byte >> 4], kHex[byte & 0xF], '>'};
    } else {
      visible += c;
    }
  }
  return visible;
}

std::string MessageOf(const LinkOutcome& outcome, const ToUtf8Function& toUtf8) {
  if (!outcome.IsFailed()) return {};
  std::string message = MessageOf(outcome.Failure);
  // The step goes in before the number, so that a number that happens to contain the step's
  // placeholder is shown as received.
  ReplaceAll(message, kStepPlaceholder, StepName(outcome.Step));
  // Control bytes are spelled out while the text is still single bytes, before conversion.
  // `toUtf8` is called for every failure, even one whose message has no place for the number, so
  // it must not be empty.
  ReplaceAll(message, kTelNoPlaceholder, toUtf8(VisibleNumber(outcome.TelNo)));
  return message;
}

}  // namespace tavrino
