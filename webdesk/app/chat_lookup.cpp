// The chat window's rich-edit window through the chat-client toolkit; the toolkit's
// object lives only for this call.
#include "chat_lookup.h"

#include "aliwangwang_sdk.h"

namespace webdesk {

long ChatRichEditWindow(long chatWindow) {
  wangwang::AliwangwangSDK sdk;
  long richEdit = 0, tabHost = 0, browser = 0;
  sdk.GetGzthwnd(chatWindow, richEdit, tabHost, browser);
  return richEdit;
}

}  // namespace webdesk
