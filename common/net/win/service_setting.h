#pragma once
// The service address from the user's settings in the registry.

namespace net {

// Reads ServiceAddress (text) under HKEY_CURRENT_USER\Software\ParcelDesk, where the setup
// program writes it, and hands it to SetConfiguredServiceAddress; a missing, unreadable or
// invalid value leaves no setting.
void LoadServiceSetting();

}  // namespace net
