#pragma once

#include <windows.h>

namespace tavrino {

// Keeps the folder of the exe, and the current folder, out of the DLL search:
// a DLL planted beside the exe in a folder users can write to would otherwise
// run inside the program. Called first thing at start-up.
void RestrictDllSearchToSystemFolder();

// A DLL from the system folder only, by its file name; nullptr when it cannot
// be loaded.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// A function of `module` by name, as the type it is called through; nullptr
// when the module lacks it (a function newer than the system).
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace tavrino
