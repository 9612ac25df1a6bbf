/*
 * Checks the text that FormatLogBlock makes of one launch, from its heading to the blank line that
 * ends it. Most tests start from the filled-in input of FullLink, change the members they are
 * about, format it with a small stand-alone code page conversion, and split the result with
 * LinesOf, which also checks the line ends. Some compare the whole block, others look for single
 * lines with HasLine. The cases cover how a launch ended, how telephone numbers are masked, that
 * text from outside cannot pass for a new block, and the short block of a withheld number.
 */
#include "log/diagnostic_log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/messages.h"
#include "log/last_blocks.h"
#include "log/log_masking.h"

namespace tavrino {
namespace {

// Code page 932 to UTF-8 for the few texts these tests use; ASCII as it is.
std::string ToUtf8(const std::string& ansi) {
  // Pairs of code page 932 bytes and their UTF-8 text. A new test text outside ASCII needs its
  // pair here, or its bytes pass through unchanged and the expected line does not match.
  static const std::pair<std::string, std::string> kKnown[] = {
      {"\x83\x5E\x83\x94\x83\x8A\x83\x6D", "タヴリノ"},
      {"\x82\x4F", "０"},
  };
  std::string text = ansi;
  for (const auto& [from, to] : kKnown) {
    // The search goes on behind the text just put in, so a replacement is not scanned again and
    // the loop ends even if a text contained its own key.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
      text.replace(pos, from.size(), to);
    }
  }
  return text;
}

// The conversion is handed to FormatLogBlock, so the expected lines do not depend on the code page
// of the machine that runs the tests.
const ToUtf8Function kToUtf8 = ToUtf8;

// The block's lines without their CRLF; fails the test on a bare LF or CR.
std::vector<std::string> LinesOf(const std::string& block) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each round takes the text up to the next CRLF and skips those two bytes. A block ending in an
  // empty line therefore gives "" as its last element: "a\r\n\r\n" becomes "a" and "".
  for (std::size_t end = block.find("\r\n"); end != std::string::npos; end = block.find("\r\n", start)) {
    lines.push_back(block.substr(start, end - start));
    start = end + 2;
  }
  // start stands behind the last CRLF found, so it equals the size only when the block ends with a
  // line end.
  EXPECT_EQ(start, block.size()) << "text after the last line end";
  // Splitting used up the whole CRLF pairs; a CR or LF still inside a line stood alone.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }
  return lines;
}

// Compares whole lines, not parts of them, so "Outcome: failed" is not satisfied by "Outcome:
// failed before step 2 (クリアボタン)".
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A linked launch with something to say in each part of the block. Mode and prompt stay at their
// defaults, which the block words as "Mode: automatic". Tests change their own copy, but a changed
// value here also changes the lines expected of the whole block, and digits added here can upset
// the searches of the privacy test.
LogBlockInput FullLink() {
  LogBlockInput input;
  input.Start = {2024, 5, 1, 9, 15, 2, 7};
  input.Version = "1.0.0";
  input.CommandLine = R"("C:\Tools\TavrinoLink.exe" 0312345678)";
  input.Argument = "0312345678";
  input.TelNo = "0312345678";
  input.SettingsPath = R"(C:\Tools\TavrinoLink.ini)";
  // Each row has section, key, state, the text read and the number in use, which is empty for text
  // settings. The number is printed only when the text does not show it already: "1" stands alone,
  // "0xF4" gets "= 244" (15 x 16 + 4), and the invalid "abc" names the default 30.
  input.Settings.Keys = {
      {"COMMON", "AUTO_LINK", KeyState::Found, "1", 1},
      {"COMMON", "WAIT_SEC", KeyState::Invalid, "abc", 30},
      {"COMMON", "MAIN_CAPTION", KeyState::Found, "\x83\x5E\x83\x94\x83\x8A\x83\x6D", std::nullopt},
      {"COMMON", "MENU_CAPTION", KeyState::Missing, "", std::nullopt},
      {"COMMON", "TEL_POS_X", KeyState::Found, "0xF4", 244},
      {"CHECK", "STOP_STEP", KeyState::Missing, "", 0},
      {"LOG", "FILE", KeyState::Found, R"(%LOCALAPPDATA%\TavrinoLink.log)", std::nullopt},
      {"LOG", "FULL_NUMBER", KeyState::Missing, "", 0},
  };
  LinkTrace trace;
  trace.Lookup("main window", 0x10024);
  trace.Lookup("MDI client", 0x10026);
  trace.Count("menu windows", 1);
  // The time is given in microseconds and printed in milliseconds with three decimals: 1234
  // becomes "1.234 ms".
  trace.Wait("main window visible", 1'234);
  trace.Lookup("menu window", 0x1002A);
  // Left, top, right and bottom; the block adds the size worked out from them, 354 - 54 = 300 by
  // 323 - 83 = 240.
  trace.Rect("menu window", WindowRect{54, 83, 354, 323});
  trace.PointAt("menu button", {208, 190});
  trace.Lookup("search window", 0x10040);
  // The window was found but its frame was not: the empty value has to give "could not be read"
  // instead of a frame of zeros.
  trace.Rect("search window", std::nullopt);
  input.Trace = trace.Events();
  input.Outcome = LinkOutcome::Linked();
  input.ElapsedMs = 1890;
  return input;
}

// The block as an administrator reads it; the sample in the guide is this one.
TEST(FormatLogBlock, WritesOneBlockOfCrlfLines) {
  // The ten digits of the number come out as six asterisks and 5678, in the command line as well,
  // while the byte count still tells the real length.
  const std::string block = FormatLogBlock(FullLink(), kToUtf8);
  const std::vector<std::string> expected = {
      "==== TavrinoLink 1.0.0 2024-05-01 09:15:02.007 ====",
      R"(Command line: "C:\Tools\TavrinoLink.exe" ******5678)",
      "Number: ******5678 (10 bytes)",
      "Number to type: ******5678 (10 bytes)",
      R"(Settings file: "C:\Tools\TavrinoLink.ini")",
      R"(  [COMMON] AUTO_LINK: found "1")",
      R"(  [COMMON] WAIT_SEC: invalid "abc", default 30 used)",
      R"(  [COMMON] MAIN_CAPTION: found "タヴリノ")",
      R"(  [COMMON] MENU_CAPTION: missing, default "" used)",
      R"(  [COMMON] TEL_POS_X: found "0xF4" = 244)",
      R"(  [CHECK] STOP_STEP: missing, default 0 used)",
      R"(  [LOG] FILE: found "%LOCALAPPDATA%\TavrinoLink.log")",
      R"(  [LOG] FULL_NUMBER: missing, default 0 used)",
      "Mode: automatic",
      "Link:",
      "  lookup main window: 0x00010024",
      "  lookup MDI client: 0x00010026",
      "  count menu windows: 1",
      "  wait main window visible: 1.234 ms",
      "  lookup menu window: 0x0001002A",
      "  frame menu window: (54, 83)-(354, 323), 300 x 240",
      "  point menu button: (208, 190)",
      "  lookup search window: 0x00010040",
      "  frame search window: could not be read",
      "Outcome: linked",
      "Ended after 1890 ms",
      "",
  };
  // Comparing the whole list also fixes the order of the lines and the empty line that parts this
  // block from the next one in the file.
  EXPECT_EQ(LinesOf(block), expected);
}

// One way for a launch to end. An outcome without a value means that no link was tried, and an
// empty messageShown that no message box came up. Only the presence of the listed lines is
// checked, not their order or what else the block says.
struct OutcomeCase {
  const char* what;
  bool autoLink;
  PromptEnd prompt;
  std::optional<LinkOutcome> outcome;
  bool threw;
  std::string messageShown;
  std::vector<std::string> lines;
};

// A crash, std::terminate or abort: the block is written by the fault's last
// words, and names the fault beside the message the agent was shown.
TEST(FormatLogBlock, NamesTheFaultThatEndedTheProgram) {
  LogBlockInput input = FullLink();
  // FullLink ends with a link made, so its outcome is taken away: a program stopped by a fault
  // never got to one, and the block must not report both.
  input.Outcome.reset();
  input.Fault = "std::terminate";
  input.MessageShown = "the message";
  const std::vector<std::string> lines = LinesOf(FormatLogBlock(input, kToUtf8));
  EXPECT_TRUE(HasLine(lines, "Outcome: the program stopped on a fault (std::terminate)"));
  EXPECT_TRUE(HasLine(lines, "Message: the message"));
  EXPECT_FALSE(HasLine(lines, "Outcome: linked"));
}

TEST(FormatLogBlock, SaysWhenTheSettingsFileLooksSavedAsUtf8) {
  LogBlockInput input = FullLink();
  const std::string line =
      "  The settings file looks saved as UTF-8: its texts are read in the system's code page (Shift-JIS), so "
      "Japanese captions do not match; save it as ANSI (Shift-JIS)";
  // The hint is looked for before the flag is set too, so a block that always carried it would
  // fail.
  EXPECT_FALSE(HasLine(LinesOf(FormatLogBlock(input, kToUtf8)), line));
  input.SettingsLookUtf8 = true;
  const std::vector<std::string> lines = LinesOf(FormatLogBlock(input, kToUtf8));
  // This has to stop the test when the line is missing: the step back below would otherwise start
  // from the end of the list and compare the wrong line.
  ASSERT_TRUE(HasLine(lines, line));
  EXPECT_EQ(*(std::find(lines.begin(), lines.end(), line) - 1), R"(Settings file: "C:\Tools\TavrinoLink.ini")");
}

// Where a link failed but no message was shown, the block still gives the text, marked as not
// shown. An outcome that names a step gives its number and label, so TelField is step 3 and
// ClearButton step 2. When the link threw, that wording replaces the plain "failed".
TEST(FormatLogBlock, SaysHowTheLaunchEnded) {
  const OutcomeCase cases[] = {
      {"linked after Yes",
       false,
       PromptEnd::Yes,
       LinkOutcome::Linked(),
       false,
       "",
       {"Mode: confirmation, prompt: Yes", "Outcome: linked"}},
      {"halted",
       true,
       PromptEnd::NotShown,
       LinkOutcome::HaltedAt(LinkStep::TelField),
       false,
       "",
       {"Outcome: halted at step 3 (電話番号欄), nothing pressed there"}},
      {"failed with its message",
       true,
       PromptEnd::NotShown,
       LinkOutcome::Failed(LinkFailure::TavrinoNotRunning, "0312345678"),
       false,
       kMessageStartTavrino,
       {"Outcome: failed", std::string("Message: ") + kMessageStartTavrino}},
      {"failed while the program was ending",
       false,
       PromptEnd::Countdown,
       LinkOutcome::Failed(LinkFailure::SearchScreenMissing, "0312345678"),
       false,
       "",
       {"Mode: confirmation, prompt: countdown ran out", "Outcome: failed",
        std::string("Message (not shown, the program was ending): ") + kMessageBackToMainMenu}},
      {"failed before a press",
       true,
       PromptEnd::NotShown,
       LinkOutcome::Failed(LinkFailure::ScreenChanged, "0312345678", LinkStep::ClearButton),
       false,
       "the message",
       {"Outcome: failed before step 2 (クリアボタン)", "Message: the message"}},
      {"withdrawn",
       false,
       PromptEnd::CloseBox,
       LinkOutcome::Withdrawn(),
       false,
       "",
       {"Mode: confirmation, prompt: closed", "Outcome: withdrawn while waiting for its turn; Tavrino not touched"}},
      {"no number",
       true,
       PromptEnd::NotShown,
       LinkOutcome::Failed(LinkFailure::NoTelNo),
       false,
       kMessageNoTelNo,
       {"Number: none", "Outcome: failed", std::string("Message: ") + kMessageNoTelNo}},
      {"prompt answered No",
       false,
       PromptEnd::No,
       std::nullopt,
       false,
       "",
       {"Mode: confirmation, prompt: No", "Outcome: no link (prompt: No)"}},
      {"prompt closed", false, PromptEnd::CloseBox, std::nullopt, false, "", {"Outcome: no link (prompt: closed)"}},
      {"the link threw",
       true,
       PromptEnd::NotShown,
       LinkOutcome::Failed(LinkFailure::LinkProblem, "0312345678"),
       true,
       "the message",
       {"Outcome: the link stopped on an unexpected error", "Message: the message"}},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogBlockInput input = FullLink();
    // FullLink's steps would bring in the "Link:" heading, which must be absent when nothing was
    // recorded.
    input.Trace.clear();
    input.AutoLink = c.autoLink;
    input.Prompt = c.prompt;
    input.Outcome = c.outcome;
    input.LinkThrew = c.threw;
    input.MessageShown = c.messageShown;
    // The outcome is tested first because the cases where the prompt was declined have none to
    // look into. A launch without a number also needs a command line without one, or the input
    // would contradict itself and "Number: none" would not appear.
    if (c.outcome && c.outcome->Failure == LinkFailure::NoTelNo && c.outcome->IsFailed()) {
      input.Argument.clear();
      input.TelNo.clear();
      input.CommandLine = "link.exe";
    }
    const std::vector<std::string> lines = LinesOf(FormatLogBlock(input, kToUtf8));
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(lines, line)) << line;
    EXPECT_FALSE(HasLine(lines, "Link:")) << "no link steps were recorded";
  }
}

// One way of writing a number, with the message before and after masking. An empty message is not
// looked for, and maskedLines holds only the lines worth checking for that case, so it may be
// empty.
struct PrivacyCase {
  const char* what;
  std::string commandLine;
  std::string argument;
  std::string telNo;  // "" when refused
  std::string message;
  std::string maskedMessage;
  std::vector<std::string> maskedLines;
};

// A caller's number is personal data: unless FULL_NUMBER=1 no more than its
// last four digits reach the file, whichever line would carry it and however
// the command line was written.
TEST(FormatLogBlock, NeverWritesTheWholeNumberUnlessAskedTo) {
  const std::string named = "電話番号 {} の顧客は手動で検索してください。";
  const auto naming = [&](const std::string& number) {
    std::string text = named;
    // replace returns a reference to the local text, but the lambda's deduced return type is a
    // plain string, so the caller gets a copy. The 2 is the length of the "{}" being replaced.
    return text.replace(text.find("{}"), 2, number);
  };
  // Digits become asterisks up to the last four, and what stands between them stays, so "03 1234
  // 5678" gives "** **** 5678". Two results look odd but are meant: the 2 in "%2D" is masked like
  // any digit, giving "%*D", and the full-width zero takes two asterisks, so ten digits show as
  // seven asterisks and 5678.
  const PrivacyCase cases[] = {
      {"plain",
       "link.exe 0312345678",
       "0312345678",
       "0312345678",
       naming("0312345678"),
       naming("******5678"),
       {"Number: ******5678 (10 bytes)", "Number to type: ******5678 (10 bytes)"}},
      {"quoted with blanks",
       "link.exe \"03 1234 5678\"",
       "03 1234 5678",
       "03 1234 5678",
       naming("03 1234 5678"),
       naming("** **** 5678"),
       {"Command line: link.exe \"** **** 5678\"", "Number: ** **** 5678 (12 bytes)"}},
      {"a tab, shown as <09> by the message",
       "link.exe \"03\t12345678\"",
       "03\t12345678",
       "03\t12345678",
       naming("03<09>12345678"),
       naming("**<09>****5678"),
       {}},
      {"a tab, as received in the message",
       "link.exe \"03\t12345678\"",
       "03\t12345678",
       "03\t12345678",
       naming("03\t12345678"),
       naming("**\t****5678"),
       {}},
      {"a full-width digit",
       "link.exe \x82\x4F"
       "312345678",
       "\x82\x4F"
       "312345678",
       "\x82\x4F"
       "312345678",
       naming("０312345678"),
       naming("*******5678"),
       {}},
      {"named twice",
       "link.exe 0312345678",
       "0312345678",
       "0312345678",
       naming("0312345678") + naming("0312345678"),
       naming("******5678") + naming("******5678"),
       {}},
      // The program reads "03"; the rest of the number is in the line too.
      {"in unquoted pieces",
       "link.exe 03 1234 5678",
       "03",
       "03",
       naming("03"),
       naming("**"),
       {"Command line: link.exe ** **** 5678", "Number: ** (2 bytes)", "Number to type: ** (2 bytes)"}},
      // The number read is the program's path: refused, and still masked.
      {"glued to the quoted path",
       "\"C:\\x\\link.exe\"0312345678 x",
       "x",
       "",
       "",
       "",
       {"Command line: \"C:\\x\\link.exe\"******5678 x", "Number: x (1 bytes)",
        "Number to type: none, refused: not a telephone number"}},
      {"a link",
       "link.exe tavrinolink:03%2D1234%2D5678",
       "tavrinolink:03%2D1234%2D5678",
       "03-1234-5678",
       naming("03-1234-5678"),
       naming("**-****-5678"),
       {"Number: tavrinolink:**%*D****%*D5678 (28 bytes)", "Number to type: **-****-5678 (12 bytes)"}},
      {"made shorter by the settings",
       "link.exe +81-3-1234-5678",
       "+81-3-1234-5678",
       "0312345678",
       naming("0312345678"),
       naming("******5678"),
       {"Number to type: ******5678 (10 bytes)"}},
      // A number whose end the settings changed shows none of its digits:
      // they would be other digits than the line shows.
      {"its end removed by the settings",
       "link.exe 0312345678",
       "0312345678",
       "031234567",
       naming("031234567"),
       naming("*********"),
       {"Number to type: ********* (9 bytes)"}},
      {"refused, quoted by the message",
       "link.exe 0312345678x",
       "0312345678x",
       "",
       std::string("電話番号「0312345678x」は入力できない文字を含むか、長すぎます。"),
       std::string("電話番号「******5678x」は入力できない文字を含むか、長すぎます。"),
       {"Number: ******5678x (11 bytes)", "Number to type: none, refused: not a telephone number"}},
      {"refused, cut by the message",
       "link.exe " + std::string(30, 'a') + "0312345678",
       std::string(30, 'a') + "0312345678",
       "",
       "「" + std::string(30, 'a') + "03」",
       "「" + std::string(30, 'a') + "**」",
       {}},
  };
  for (const PrivacyCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogBlockInput input = FullLink();
    input.CommandLine = c.commandLine;
    input.Argument = c.argument;
    input.TelNo = c.telNo;
    // An empty telNo stands for a refused number, and both the flag and the outcome are derived
    // from it so that they cannot disagree.
    input.NumberRefused = c.telNo.empty();
    // The refused text is cut to 32 bytes, as in the last case: thirty letters a and then "03" are
    // all that the message quotes, and those two digits must be masked although the rest of the
    // number is not beside them.
    input.Outcome = c.telNo.empty() ? LinkOutcome::Failed(LinkFailure::NumberRefused, c.argument.substr(0, 32))
                                    : LinkOutcome::Failed(LinkFailure::SearchScreenMissing, c.telNo);
    input.MessageShown = c.message;

    const std::string masked = FormatLogBlock(input, kToUtf8);
    const std::vector<std::string> lines = LinesOf(masked);
    // These searches cover the whole block, so a line that no case lists is checked as well.
    // "1234" finds the middle of numbers split by blanks or hyphens; the trace's "1.234 ms" does
    // not set it off because of its point.
    EXPECT_EQ(masked.find("0312"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("03<09>12"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("1234"), std::string::npos) << masked;
    // The block shows control characters as codes, so a tab left in the masked message is expected
    // as <09>.
    if (!c.message.empty()) EXPECT_TRUE(HasLine(lines, "Message: " + ShowControls(c.maskedMessage))) << masked;
    for (const std::string& line : c.maskedLines) EXPECT_TRUE(HasLine(lines, line)) << line << "\n" << masked;

    // The same input again with masking off: the number, the command line and the message must now
    // appear complete, which shows that the masking above took them out and that they were not
    // simply missing.
    input.FullNumber = true;
    const std::vector<std::string> full = LinesOf(FormatLogBlock(input, kToUtf8));
    EXPECT_TRUE(
        HasLine(full, "Number: " + ShowBytes(c.argument) + " (" + std::to_string(c.argument.size()) + " bytes)"));
    EXPECT_TRUE(HasLine(full, "Command line: " + ShowBytes(c.commandLine)));
    if (!c.message.empty()) EXPECT_TRUE(HasLine(full, "Message: " + ShowControls(c.message)));
  }
}

// A setting or a message holding a line break must not start a line that
// reads as a block of its own.
TEST(FormatLogBlock, NothingFromOutsideStartsALine) {
  LogBlockInput input = FullLink();
  // A line break followed by the heading of a block: wherever this reached the file unchanged, a
  // reader of the log would see a new block begin. The lines below put it into a setting, the
  // path, the command line, the version, the message and a trace note.
  const std::string forged = std::string("\r\n") + kLogBlockStart + "9.9.9 forged ====\r\n";
  input.Settings.Keys.push_back({"COMMON", "MAIN_CLASS", KeyState::Found, "T" + forged, std::nullopt});
  input.SettingsPath = "C:\\x" + forged;
  input.CommandLine = "link.exe \"0312345678" + forged + "\"";
  input.Version = "1.0.0" + forged;
  input.MessageShown = "message" + forged;
  LinkTrace trace;
  trace.Note("note" + forged);
  input.Trace = trace.Events();
  const std::string block = FormatLogBlock(input, kToUtf8);
  // Asking for five blocks where two were written must return both entire. Asking for one must
  // return exactly the second: a forged heading at the start of a line would count as a block and
  // the answer would begin there, too short.
  EXPECT_EQ(LastLogBlocks(block + block, 5), block + block);
  EXPECT_EQ(LastLogBlocks(block + block, 1), block);
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// A withheld caller's launch writes its one line, however much the rest of
// the block would have said; a word with digits in it is masked like the
// command line, its last four digits shown.
TEST(FormatLogBlock, AWithheldNumberIsOneLine) {
  // The argument is in code page 932 and the expected line in UTF-8. A word without digits is
  // shown as it is; the ten zeros show their last four unless the full number is asked for.
  const struct {
    std::string argument;
    bool fullNumber;
    std::string line;
  } cases[] = {
      {"Anonymous", false, "Withheld number \"Anonymous\": ended at once, no box, Tavrino not touched"},
      {"\x83\x5E\x83\x94\x83\x8A\x83\x6D", false,
       "Withheld number \"タヴリノ\": ended at once, no box, Tavrino not touched"},
      {"0000000000", false, "Withheld number \"******0000\": ended at once, no box, Tavrino not touched"},
      {"0000000000", true, "Withheld number \"0000000000\": ended at once, no box, Tavrino not touched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    LogBlockInput input;
    input.Version = "1.0.0";
    input.Start = {2026, 12, 19, 16, 40, 1, 2};
    input.CommandLine = "\"C:\\TavrinoLink\\TavrinoLink.exe\" " + c.argument;
    input.Argument = c.argument;
    input.Withheld = true;
    input.FullNumber = c.fullNumber;
    // A setting and a running time are filled in although no line is expected for them: they show
    // that the withheld block leaves out what another block would print.
    input.Settings.Keys.push_back({"COMMON", "AUTO_LINK", KeyState::Found, "1", 1});
    input.ElapsedMs = 3;
    // The exact comparison leaves room for the heading, the one line and the closing empty line,
    // so the command line, which holds the number as well, must not appear either.
    EXPECT_EQ(LinesOf(FormatLogBlock(input, kToUtf8)),
              (std::vector<std::string>{"==== TavrinoLink 1.0.0 2026-12-19 16:40:01.002 ====", c.line, ""}));
  }
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// 再試行 and REPEAT_SEC each say what they did, in the block's Outcome lines.
TEST(FormatLogBlock, NamesTheRetriesAndARepeat) {
  // The expected lines stand in the order they have in the block: the note on retries comes
  // directly before the outcome. A repeat carries the age of the earlier link, 2300, in
  // milliseconds as given.
  const struct {
    const char* what;
    std::optional<LinkOutcome> outcome;
    int retries;
    std::optional<std::int64_t> repeatAgeMs;
    std::vector<std::string> lines;
  } cases[] = {
      {"retried, then linked",
       LinkOutcome::Linked(),
       2,
       std::nullopt,
       {"Retried at the agent's request: 2 time(s)", "Outcome: linked"}},
      {"not retried", LinkOutcome::Linked(), 0, std::nullopt, {"Outcome: linked"}},
      {"a repeat",
       LinkOutcome::Repeated(),
       0,
       2300,
       {"Outcome: not linked: the session's last link opened this number's search 2300 ms before, within "
        "REPEAT_SEC; Tavrino not touched"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogBlockInput input;
    input.Version = "1.0.0";
    input.CommandLine = "TavrinoLink.exe 0312345678";
    input.Argument = input.TelNo = "0312345678";
    input.Outcome = c.outcome;
    input.Retries = c.retries;
    input.RepeatAgeMs = c.repeatAgeMs;
    const std::vector<std::string> lines = LinesOf(FormatLogBlock(input, kToUtf8));
    // Finds where the group of lines begins, whichever of the two comes first. A retry line that
    // was not expected would be found here and fail the comparison.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.starts_with("Retried") || l.starts_with("Outcome");
    });
    // Stops the test when neither line exists, because the range taken below would then run past
    // the end of the list.
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(std::vector<std::string>(first, first + c.lines.size()), c.lines);
    // With no retries the line has to be left out, not written with a count of zero.
    EXPECT_FALSE(HasLine(lines, "Retried at the agent's request: 0 time(s)"));
  }
}

}  // namespace
}  // namespace tavrino
