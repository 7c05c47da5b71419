#pragma once
// The main form's own pictures, drawn in code: the search-bar frame, the address and
// waybill icons shown left of the search text, and the clear button.
#include "picture.h"

namespace parceldesk::pictures {

controls::PicturePtr SearchBarFrame();  // 532 x 28
controls::PicturePtr AddressIcon();     // 51 x 17
controls::PicturePtr WaybillIcon();     // 51 x 17
controls::PicturePtr ClearButton();     // 20 x 20

}  // namespace parceldesk::pictures
