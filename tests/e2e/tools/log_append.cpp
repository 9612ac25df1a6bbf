// log_append.exe: drives the diagnostic log file's writer (win32/log_file.h)
// for tests/e2e/test_log_file.py, so that several processes can append to one
// file at the same moment, as launches ending together do.
//
//   log_append append PATH COUNT BYTES ID [BOUND [READY GO]]
//       appends COUNT blocks of about BYTES bytes, each a "==== TavrinoLink"
//       line naming ID and the block's number, then body lines that repeat
//       both, then an empty line. With READY and GO: creates the file READY,
//       then waits for the file GO to exist before the first block.
//   log_append expand TEXT
//       prints ExpandEnvironment(TEXT) and a line end.
//
// Arguments arrive in UTF-16 and go on as UTF-8, as the program's paths do.
// Exit code 0 on success, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/log_file.h"

namespace {

std::string Block(const std::string& id, int number, std::size_t bytes) {
  const std::string tag = id + ":" + std::to_string(number);
  std::string block = "==== TavrinoLink " + tag + " ====\r\n";
  while (block.size() + 2 < bytes) block += tag + " " + std::string(60, id[0]) + "\r\n";
  return block + "\r\n";
}

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

std::string Utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

int Usage() {
  std::fprintf(stderr, "usage: log_append append PATH COUNT BYTES ID [BOUND [READY GO]] | expand TEXT\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::string command = Utf8(argv[1]);
  if (command == "expand" && argc == 3) {
    std::printf("%s\n", tavrino::ExpandEnvironment(Utf8(argv[2])).c_str());
    return 0;
  }
  if (command != "append" || (argc != 6 && argc != 7 && argc != 9)) return Usage();
  const std::string path = Utf8(argv[2]);
  const int count = std::atoi(Utf8(argv[3]).c_str());
  const std::size_t bytes = static_cast<std::size_t>(std::atoi(Utf8(argv[4]).c_str()));
  const std::string id = Utf8(argv[5]);
  const std::uint64_t bound = argc >= 7 ? std::strtoull(Utf8(argv[6]).c_str(), nullptr, 10) : tavrino::kLogSizeBound;
  if (id.empty()) return Usage();
  if (argc == 9) {
    HANDLE ready = CreateFileW(argv[7], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    while (!Exists(argv[8])) Sleep(1);
  }
  for (int i = 0; i < count; ++i) tavrino::AppendLogBlock(path, Block(id, i, bytes), bound);
  return 0;
}
