#pragma once
// The main form's process-wide default instance.
#include "app_form.h"
#include "default_instance.h"

namespace parceldesk {

using FormInstance = com::DefaultInstance<AppForm>;

}  // namespace parceldesk
