#pragma once
// The four members of IeApp in C++ terms: they throw on failure and the automation
// layer turns that into a failed call with a description.
#include <string>

namespace webdesk::members {

// `name` is the caller's account name; its ":" become "=" here, and the caller hands
// the result back to its own variable whatever the outcome.
void LoadMod(long hostWindow, long chatWindow, std::wstring& name);
void MoveMod(long width, long height);
void UnloadMod();
void Loadie(const std::wstring& address);

// What LoadMod keeps: the host window and the chat window's rich-edit window.
long StoredHostWindow();
long StoredChatRichEdit();

}  // namespace webdesk::members
