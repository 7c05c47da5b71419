#pragma once
// The four host-protocol members, in C++ terms: they throw on failure and the
// automation layer turns that into a failed call with a description.
#include <string>

namespace parceldesk::members {

void LoadMod(long hostWindow);
void MoveMod(long width, long height);
void UnloadMod();
void GetPaiSongFanwei(const std::wstring& address);

}  // namespace parceldesk::members
