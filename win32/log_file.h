#pragma once

// The diagnostic log file: one block appended at the very end of a launch,
// and read back by the inspector. Several launches may end at the same
// moment (a burst of calls), so appending and the move to the older file
// happen under one named mutex; a launch that cannot get it within a short
// time still appends, without moving anything (see AppendLogBlock).

#include <cstdint>
#include <optional>
#include <string>

namespace tavrino {

// Beyond this size the file is moved to "<path>.1" (replacing the older one)
// before the next block: about 1 MB holds some hundreds of launches, and two
// such files are all a log nobody reads can ever take on a disk.
inline constexpr std::uint64_t kLogSizeBound = 1024 * 1024;
// What the older file is called: the log's own name with this added.
inline constexpr char kOlderLogSuffix[] = ".1";
// How long a launch waits for another launch's append. One takes
// milliseconds on a local disk; a holder that takes longer is stalled on a
// network path, and waiting longer would only add this launch to the stall.
inline constexpr std::uint32_t kLogLockTimeoutMs = 1000;
// One per session: the launches of the user's telephony software.
inline constexpr wchar_t kLogMutexName[] = L"Local\\TavrinoLink.Log";

// %NAME% replaced by the environment's value (ExpandEnvironmentStringsA); a
// name the environment lacks stays as written. The text as it is when it
// cannot be expanded.
std::string ExpandEnvironment(const std::string& text);

// Appends the block to the file at `path` (8-bit, already expanded), creating
// the file (not its folder) with a UTF-8 byte order mark. A file that would
// grow past `sizeBound` is moved to "<path>.1" first. Without the mutex
// within kLogLockTimeoutMs the block is still appended, in one write to a
// handle that may only append, so it lands whole after whatever is there;
// only the move waits for a launch that holds the mutex. Never throws and
// never reports: a log that cannot be written is no reason for a link to fail.
void AppendLogBlock(const std::string& path, const std::string& utf8Block,
                    std::uint64_t sizeBound = kLogSizeBound) noexcept;

// The file's bytes, read without keeping any launch from appending or
// moving it; nullopt when it cannot be opened. At most the last 8 MB.
std::optional<std::string> ReadLogFile(const std::string& path);

}  // namespace tavrino
