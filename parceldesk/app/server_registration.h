#pragma once
// Self-registration of the in-process server: the programmatic identifier, the class
// and its type library.
namespace parceldesk {

// Both throw win::ComError on failure.
void RegisterServer();
void UnregisterServer();

}  // namespace parceldesk
