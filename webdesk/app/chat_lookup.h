#pragma once
// The chat window's controls that WebDesk looks up at load: the rich-edit window
// under a chat window, found the way the chat-client toolkit's GetGzthwnd finds it.
namespace webdesk {

// The last window (depth first) under `chatWindow` whose class contains
// "RichEditComponent"; `previous` when there is none.
long ChatRichEditWindow(long chatWindow, long previous);

}  // namespace webdesk
