#pragma once
// WebDesk's AppForm as the app's process-wide default instance.
#include "app_form.h"
#include "default_instance.h"

namespace webdesk {

using FormInstance = com::DefaultInstance<AppForm>;

// Runs the form's unload steps and destroys it; the next use loads a fresh form.
void UnloadAppForm();

}  // namespace webdesk
