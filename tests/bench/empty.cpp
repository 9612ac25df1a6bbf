// bench_empty.exe: a Windows program that only returns. Its run under Wine is
// the cost of starting and ending any process there, the floor under every
// other figure of the start.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
