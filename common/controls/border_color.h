#pragma once
// Gives an ordinary window a one-pixel frame of a chosen colour: the window is
// subclassed and, after it has handled each message, the frame is drawn on its
// outermost pixel ring over whatever border it drew itself. One colour serves every
// framed window: the one passed last.
#include <windows.h>

namespace controls {

// Window property present while a window is framed (it holds the previous procedure,
// but the frame code keeps its own copy and never calls what the property says).
inline constexpr wchar_t kOrigProcProperty[] = L"OrigProcAddr";

void SetBorderColor(HWND window, COLORREF color);

// The colour the frames are drawn in.
COLORREF BorderColor();

}  // namespace controls
