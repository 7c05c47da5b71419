#pragma once
// Module-wide bookkeeping of the in-process server: live objects and server locks,
// which decide whether the library may be unloaded.
#include <windows.h>

#include <string>

namespace com {

void AddObject();
void RemoveObject();
void LockServer(bool lock);
// True when no object, lock or loaded form (`formLoaded`) needs the library any more.
bool ServerIdle(bool formLoaded);

// The library's own handle and file path.
HINSTANCE ModuleHandle();
std::wstring ModulePath();

}  // namespace com
