#pragma once
// A chat page's document as the browser server window hands it out: an automation
// object answering the HTML document interface and IDispatch, with "URL" and
// "documentElement", whose element has "innerHTML".
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

#include "com_ptr.h"

namespace chatsim {

// The interface id the document request asks for: {626FC520-A41E-11CF-A731-00A0C9082637}.
extern const IID kIidHtmlDocument;

// Called at the start of every call into the document or its element: QueryInterface,
// GetIDsOfNames (with the name asked for) and Invoke (with an empty name).
using CallWatcher = std::function<void(const wchar_t* name)>;

win::ComPtr<IDispatch> MakePageDocument(std::wstring url, std::wstring innerHtml, CallWatcher watcher = {});

}  // namespace chatsim
