#pragma once
// The platform's web browser control ("Shell.Explorer") in an in-place OLE container
// of our own: one site object serves as client site, in-place site and frame, and
// receives the control's events through its connection point.
#include <memory>

#include "browser.h"

namespace webdesk {

// Creates the control inside `container` and activates it in place; throws
// win::ComError when the control cannot be created or activated.
std::unique_ptr<Browser> CreateWebBrowser(HWND container);

}  // namespace webdesk
