#pragma once

// The demo's MDI children: the main menu, the search screen, the customer
// records.

#include <windows.h>

#include <string>

#include "demo/customers.h"

namespace tavrino::demo {

HWND CreateMdiChild(const std::wstring& cls, const std::wstring& caption, const RECT& r, const std::string& name);
void OpenSearch();
// `at`: the record's rectangle in the MDI client; by default each record
// cascades from kRecordRect.
void OpenRecord(const Customer& customer, const RECT* at = nullptr);
LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SearchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlainChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives a window the demo's font (an EnumChildWindows callback).
BOOL CALLBACK SetFontProc(HWND window, LPARAM);

}  // namespace tavrino::demo
