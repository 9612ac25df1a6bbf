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

// Past the bound, a file that cannot be moved aside (the older file held open,
// no right to rename in its folder) takes blocks only up to this many times
// the bound: room for some thousands of launches more, and never a full disk.
inline constexpr std::uint64_t kLogHardCapFactor = 4;

// %NAME% replaced by the environment's value (ExpandEnvironmentStringsW), in
// UTF-8 both ways: a user name outside the code page still expands. A name
// the environment lacks stays as written; the text as it is when it cannot be
// expanded.
std::string ExpandEnvironment(const std::string& utf8);

// Where the log of `ansiFile` ([LOG] FILE as read, 8-bit) is, UTF-8: its
// environment names expanded, a relative path taken from the folder of the
// settings file at `settingsPathUtf8`. Both programs find the log so.
std::string LogFilePath(const std::string& ansiFile, const std::string& settingsPathUtf8);

// Appends the block to the file at `utf8Path` (already expanded), creating
// the file with a UTF-8 byte order mark, and its folder when only that last
// folder is missing. Only a file on a disk is written: a device or a pipe
// under that name is left alone. A file that would grow past `sizeBound` is
// moved to "<path>.1" first; one that cannot be moved takes blocks up to
// kLogHardCapFactor times `sizeBound` only. Without the mutex
// within kLogLockTimeoutMs the block is still appended, in one write to a
// handle that may only append, so it lands whole after whatever is there;
// only the move waits for a launch that holds the mutex. Never throws and
// never reports: a log that cannot be written is no reason for a link to fail.
void AppendLogBlock(const std::string& utf8Path, const std::string& utf8Block,
                    std::uint64_t sizeBound = kLogSizeBound) noexcept;

// The file's bytes, read without keeping any launch from appending or
// moving it; nullopt when it cannot be opened or is no file on a disk. At
// most the last 8 MB.
std::optional<std::string> ReadLogFile(const std::string& utf8Path);

}  // namespace tavrino
