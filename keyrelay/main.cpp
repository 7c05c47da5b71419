// KeyRelay.exe: a program without a window; its whole command line after its own name
// is the text to hand over. The exit code says whether anything was done.
#include <windows.h>

#include "key_relay.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return keyrelay::Main(GetCommandLineW());
  } catch (...) {
    return keyrelay::kNothing;
  }
}
