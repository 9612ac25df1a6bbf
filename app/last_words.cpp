#include "app/last_words.h"

#include <string>

#include "app/error_box.h"
#include "driver/link_outcome.h"
#include "win32/text.h"

namespace tavrino {
namespace {

std::string LinkProblemMessage(const Launch& launch) {
  return MessageOf(LinkOutcome::Failed(LinkFailure::LinkProblem, launch.TelNo),
                   [](const std::string& text) { return AnsiToUtf8(text); });
}

// Top-most: the failed link's unpin may still be on its way to Tavrino.
void ShowLinkProblem(const std::string& message) { ShowErrorBox(nullptr, Utf8ToWide(message), true); }

}  // namespace

LastWords::LastWords(CrashGuard& guard, Turn& turn, const Launch& launch, LaunchLog& log, Clock& clock)
    : m_guard(guard) {
  m_guard.SetLastWords([&turn, &launch, &log, &clock](const char* fault, bool mayShowWindow) {
    // The next caller first, then the log, which holds the message even when
    // the box cannot come up; the box last, since it waits for the agent.
    try {
      turn.Release();
    } catch (...) {
    }
    const std::string message = LinkProblemMessage(launch);
    log.NoteFault(fault);
    log.NoteMessageShown(message);
    log.Write(clock.MonotonicMicroseconds());
    if (mayShowWindow) ShowLinkProblem(message);
  });
}

LastWords::~LastWords() { m_guard.ForgetLastWords(); }

void TellLinkProblem(const Launch& launch, LaunchLog& log, const char* fault) {
  const std::string message = LinkProblemMessage(launch);
  log.NoteFault(fault);
  log.NoteMessageShown(message);
  ShowLinkProblem(message);
}

}  // namespace tavrino
