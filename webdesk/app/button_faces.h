#pragma once
// The browser form's skins, drawn here: each caption button skin holds five frames of
// 27 × 22 pixels side by side (normal, hover, pressed, disabled, spare), 135 × 22 in
// all; the drag strip is a 5 × 34 pixel bitmap.
#include "picture.h"

namespace webdesk {

enum class Face { Minimise, Maximise, Restore, Close, Back, Forward };

controls::PicturePtr ButtonFace(Face face);
controls::PicturePtr DragStripPicture();

}  // namespace webdesk
