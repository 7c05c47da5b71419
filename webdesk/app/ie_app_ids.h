#pragma once
// Identifiers of WebDesk's automation class; the type library carries the same.
#include <windows.h>

namespace webdesk {

inline constexpr GUID kLibraryId = {0x8420f272, 0xba87, 0x4fbb, {0x97, 0x78, 0x39, 0x9b, 0x4d, 0x72, 0xeb, 0xd3}};
inline constexpr GUID kInterfaceId = {0x31fb11b4, 0x3ead, 0x4c5e, {0x9a, 0xa5, 0x5a, 0xd4, 0x5f, 0x67, 0xdd, 0x82}};
inline constexpr GUID kClassId = {0x62893ee2, 0xfd00, 0x46f4, {0xbd, 0x0c, 0x3a, 0xa5, 0x9e, 0xaf, 0x69, 0x04}};

inline constexpr wchar_t kProgId[] = L"LanvoIeApp.IeApp";

// Dispatch ids of the members, in interface order.
inline constexpr DISPID kLoadModId = 0x60030000;
inline constexpr DISPID kMoveModId = 0x60030001;
inline constexpr DISPID kUnloadModId = 0x60030002;
inline constexpr DISPID kLoadieId = 0x60030003;

}  // namespace webdesk
