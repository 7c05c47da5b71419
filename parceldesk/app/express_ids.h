#pragma once
// Identifiers of ParcelDesk's automation class; the type library carries the same.
#include <windows.h>

namespace parceldesk {

inline constexpr GUID kLibraryId = {0x2c821229, 0x718e, 0x4479, {0xbb, 0xba, 0x26, 0x7d, 0x92, 0x3f, 0xe4, 0x61}};
inline constexpr GUID kInterfaceId = {0xb310cfc4, 0x9a43, 0x48cf, {0x97, 0x18, 0xc8, 0x2a, 0x04, 0x3a, 0x3e, 0x17}};
inline constexpr GUID kClassId = {0xa93c03d7, 0x22db, 0x44bf, {0x8c, 0x18, 0xc5, 0x3e, 0x2f, 0x53, 0xa9, 0xc0}};

inline constexpr wchar_t kProgId[] = L"LanvoAppExpressApp.AppExpressDelivery";
inline constexpr wchar_t kClassName[] = L"AppExpressDelivery";

// Dispatch ids of the members, in interface order.
inline constexpr DISPID kLoadModId = 0x60030000;
inline constexpr DISPID kMoveModId = 0x60030001;
inline constexpr DISPID kUnloadModId = 0x60030002;
inline constexpr DISPID kGetPaiSongFanweiId = 0x60030003;

}  // namespace parceldesk
