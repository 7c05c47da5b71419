#pragma once
// The main form's own pictures, drawn in code: the search-bar frame, the address and
// waybill icons shown left of the search text, the clear button and the search button's
// skin.
#include "picture.h"

namespace parceldesk::pictures {

controls::PicturePtr SearchBarFrame();  // 532 x 28
controls::PicturePtr AddressIcon();     // 51 x 17
controls::PicturePtr WaybillIcon();     // 51 x 17
controls::PicturePtr ClearButton();     // 20 x 20
// Five 24 x 24 looks side by side: normal, hover, pressed, disabled, and normal again
// (the fifth frame of a push-button skin is not shown).
controls::PicturePtr SearchButtonSkin();  // 120 x 24

}  // namespace parceldesk::pictures
