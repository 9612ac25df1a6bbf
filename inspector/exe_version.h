#pragma once

#include <string>

#include "inspector/report.h"

namespace tavrino {

struct ExeVersion {
  LinkExeState State = LinkExeState::Missing;
  std::string Text;  // "1.0.0" when State is Found
};

// The file version of the program at `path`, read from its version resource
// without running it or letting the loader resolve its imports.
ExeVersion ReadExeVersion(const std::wstring& path);

}  // namespace tavrino
