#pragma once
// Module-wide bookkeeping of the in-process server: live objects and server locks,
// which decide whether the library may be unloaded.
#include <windows.h>

#include <string>

namespace com {

void AddObject();
void RemoveObject();
void LockServer(bool lock);
// True when no object, lock or form (`formInUse`: a loaded form, or objects its controls
// handed to clients) needs the library any more.
bool ServerIdle(bool formInUse);

// The library's own file path.
std::wstring ModulePath();

}  // namespace com
