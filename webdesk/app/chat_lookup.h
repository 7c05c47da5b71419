#pragma once
// The chat window's controls that WebDesk looks up at load: the rich-edit window under
// a chat window, as the chat-client toolkit's GetGzthwnd reports it.
namespace webdesk {

// The rich-edit window found under `chatWindow`; when the walk meets none, the one an
// earlier walk found (0 before the first). Throws what the toolkit throws.
long ChatRichEditWindow(long chatWindow);

}  // namespace webdesk
