#include "log/event_log_entry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/messages.h"

namespace tavrino {
namespace {

const ToUtf8Function kToUtf8 = [](const std::string& text) { return text; };

// A launch with the number 03-1234-5678 as its argument, ended as given.
LogBlockInput Ended(std::optional<LinkOutcome> outcome, std::string messageShown = {}) {
  LogBlockInput input;
  input.Version = "1.0.0";
  input.CommandLine = "\"C:\\Tools\\TavrinoLink.exe\" 03-1234-5678";
  input.Argument = "03-1234-5678";
  input.TelNo = "0312345678";
  input.SettingsPath = "C:\\Tools\\TavrinoLink.ini";
  input.Outcome = std::move(outcome);
  input.MessageShown = std::move(messageShown);
  return input;
}

std::string MessageFor(LinkFailure failure) { return MessageOf(LinkOutcome::Failed(failure, "03-1234-5678"), kToUtf8); }

// Which endings leave an event, and with which id: one per kind of ending
// with a message, one for the program's own fault, none for the rest.
TEST(EventLogEntryOf, OneEventForEachEndingWithAMessageOrAFault) {
  LogBlockInput fault = Ended(std::nullopt, MessageFor(LinkFailure::LinkProblem));
  fault.Fault = "std::terminate";
  LogBlockInput threw = Ended(std::nullopt);
  threw.LinkThrew = true;
  LogBlockInput notShown = Ended(LinkOutcome::Failed(LinkFailure::NotResponding, "03-1234-5678"));
  LogBlockInput withheld = Ended(std::nullopt);
  withheld.Argument = "Anonymous";
  withheld.Withheld = true;
  const struct {
    const char* what;
    LogBlockInput input;
    std::optional<std::uint16_t> id;
    EventLevel level;
  } cases[] = {
      {"linked", Ended(LinkOutcome::Linked()), std::nullopt, EventLevel::Error},
      {"halted at the halt step", Ended(LinkOutcome::HaltedAt(LinkStep::TelField)), std::nullopt, EventLevel::Error},
      {"withdrawn", Ended(LinkOutcome::Withdrawn()), std::nullopt, EventLevel::Error},
      // The second launch of one call (REPEAT_SEC): nothing touched, nothing to tell.
      {"repeated", Ended(LinkOutcome::Repeated()), std::nullopt, EventLevel::Error},
      {"prompt answered No", Ended(std::nullopt), std::nullopt, EventLevel::Error},
      // A withheld number ends quietly: no box, and nothing for a floor's log either.
      {"withheld number", withheld, std::nullopt, EventLevel::Error},
      {"no number", Ended(LinkOutcome::Failed(LinkFailure::NoTelNo), kMessageNoTelNo), 1001, EventLevel::Error},
      {"Tavrino not running", Ended(LinkOutcome::Failed(LinkFailure::TavrinoNotRunning), kMessageStartTavrino), 1005,
       EventLevel::Error},
      {"covered",
       Ended(LinkOutcome::Failed(LinkFailure::CoveredByTavrino, "03-1234-5678", LinkStep::ClearButton),
             MessageFor(LinkFailure::CoveredByTavrino)),
       1027, EventLevel::Error},
      {"the agent's own input", Ended(LinkOutcome::Failed(LinkFailure::AgentInput, "03-1234-5678")), 1028,
       EventLevel::Warning},
      {"box dropped as the program ended", notShown, 1010, EventLevel::Error},
      {"the link threw", threw, 1029, EventLevel::Error},
      {"a fault of the program", fault, kEventProgramFault, EventLevel::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<EventLogEntry> entry = EventLogEntryOf(c.input, kToUtf8);
    ASSERT_EQ(entry.has_value(), c.id.has_value());
    if (!entry) continue;
    EXPECT_EQ(entry->Id, *c.id);
    EXPECT_EQ(entry->Level, c.level);
  }
}

// The event goes to a log a whole floor's administrators read: the number is
// masked exactly as the file log masks it, in the command line, the number
// and the message alike.
TEST(EventLogEntryOf, MasksTheNumberAsTheFileLogDoes) {
  const LogBlockInput input =
      Ended(LinkOutcome::Failed(LinkFailure::AgentInput, "03-1234-5678"), MessageFor(LinkFailure::AgentInput));
  const std::optional<EventLogEntry> entry = EventLogEntryOf(input, kToUtf8);
  ASSERT_TRUE(entry);
  const std::string block = FormatLogBlock(input, kToUtf8);
  EXPECT_EQ(entry->Text.find("1234"), std::string::npos) << entry->Text;
  EXPECT_EQ(entry->Text.find("0312345678"), std::string::npos) << entry->Text;
  EXPECT_NE(entry->Text.find("**-****-5678"), std::string::npos) << entry->Text;
  // Each of its lines but the first is a line of the block, word for word.
  std::istringstream lines(entry->Text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "TavrinoLink 1.0.0\r");
  int count = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_NE(block.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    ++count;
  }
  EXPECT_EQ(count, 5) << entry->Text;  // command line, number, number to type, outcome, message
  EXPECT_NE(entry->Text.find("Message: "), std::string::npos);
  EXPECT_NE(entry->Text.find("Outcome: failed"), std::string::npos);

  LogBlockInput whole = input;
  whole.FullNumber = true;
  EXPECT_NE(EventLogEntryOf(whole, kToUtf8)->Text.find("03-1234-5678"), std::string::npos);
}

// Every failure has an id of its own, and the message table compiled into
// the program has exactly the ids the program writes, so Event Viewer shows
// a text for each and none is left over.
TEST(EventKinds, EachFailureHasItsOwnIdAndTheMessageTableHasThemAll) {
  std::map<std::uint16_t, std::string> kinds;
  for (const EventKind& kind : EventKinds()) {
    EXPECT_TRUE(kinds.emplace(kind.Id, kind.Name).second) << "id given twice: " << kind.Id;
  }
  std::set<std::uint16_t> failureIds;
  for (int failure = 0; failure <= static_cast<int>(LinkFailure::FieldNotVerifiable); ++failure) {
    const std::uint16_t id = EventIdOf(static_cast<LinkFailure>(failure));
    EXPECT_TRUE(failureIds.insert(id).second) << "two failures share " << id;
    EXPECT_TRUE(kinds.count(id)) << id;
  }
  EXPECT_FALSE(failureIds.count(kEventProgramFault));

  std::ifstream file(TAVRINO_EVENT_MESSAGES);
  ASSERT_TRUE(file) << TAVRINO_EVENT_MESSAGES;
  std::stringstream text;
  text << file.rdbuf();
  const std::string mc = text.str();
  const std::regex message(R"(MessageId=(\d+)\r?\nSymbolicName=(\w+)\r?\nLanguage=Japanese\r?\n([^\r\n]*))");
  std::map<std::uint16_t, std::string> table;
  for (auto it = std::sregex_iterator(mc.begin(), mc.end(), message); it != std::sregex_iterator(); ++it) {
    const auto id = static_cast<std::uint16_t>(std::stoi((*it)[1]));
    table[id] = (*it)[2];
    EXPECT_NE((*it)[3].str().find("%1"), std::string::npos) << "the event's text is not shown for " << id;
  }
  EXPECT_EQ(table, kinds);
}

}  // namespace
}  // namespace tavrino
