#include "ie_app_members.h"

#include <windows.h>

#include <cstdint>

#include "account_folder.h"
#include "chat_lookup.h"
#include "com_error.h"
#include "form_instance.h"
#include "server_module.h"
#include "text_convert.h"

namespace webdesk::members {
namespace {

// The automation errors "Invalid property value" (380) and "Path/File access error" (75).
constexpr HRESULT kInvalidPropertyValue = static_cast<HRESULT>(0x800A017C);
constexpr HRESULT kPathFileAccessError = static_cast<HRESULT>(0x800A004B);

long g_hostWindow = 0;
long g_chatRichEdit = 0;

std::wstring LibraryFolder() {
  const std::wstring path = com::ModulePath();
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Creates the account's folder beside the library unless a file or folder of that
// name is there already.
void EnsureAccountFolder(const std::wstring& name) {
  if (const auto reason = UnsafeFolderReason(win::U16(name))) {
    throw win::ComError(kPathFileAccessError, L"The account name \"" + name + L"\" cannot name a folder: " +
                                                  win::Wide(*reason) + L"; nothing was created.");
  }
  const std::wstring folder = LibraryFolder() + L"\\" + name;
  if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    const DWORD error = GetLastError();
    throw win::ComError(error == ERROR_PATH_NOT_FOUND ? kPathFileAccessError : HRESULT_FROM_WIN32(error),
                        L"Cannot create the account folder " + folder + L": " +
                            win::MessageForCode(HRESULT_FROM_WIN32(error)));
  }
}

HWND AsWindow(long handle) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle)); }

}  // namespace

void LoadMod(long hostWindow, long chatWindow, std::wstring& name) {
  name = win::Wide(AccountFolderName(win::U16(name)));
  EnsureAccountFolder(name);
  AppForm& form = FormInstance::Get();
  form.SetUserName(name);
  form.Dock(AsWindow(hostWindow));
  form.Show();
  g_hostWindow = hostWindow;
  g_chatRichEdit = ChatRichEditWindow(chatWindow);
}

void MoveMod(long width, long height) {
  AppForm& form = FormInstance::Get();
  if (width < 0 || height < 0) {
    throw win::ComError(kInvalidPropertyValue, L"Invalid property value: the size must not be negative");
  }
  form.Move(0, 0, static_cast<float>(width), static_cast<float>(height));
}

void UnloadMod() { UnloadAppForm(); }

void Loadie(const std::wstring& address) {
  AppForm& form = FormInstance::Get();
  const controls::Watch watch = form.MakeWatch();
  form.Navigate(address);
  // The browser's events run inside Navigate; one of them may have closed the form.
  if (!watch.Alive() || !form.Hwnd()) return;
  form.Show();
  form.RestoreFromMinimised();
}

long StoredHostWindow() { return g_hostWindow; }
long StoredChatRichEdit() { return g_chatRichEdit; }

}  // namespace webdesk::members

namespace webdesk {

void UnloadAppForm() {
  AppForm* form = FormInstance::Peek();
  // An unload asked for from inside the browser's events while the form unloads: the
  // unload in progress finishes the job once those events return.
  if (form && form->Unloading()) return;
  if (form) form->Form_Unload();
  FormInstance::Unload();
}

}  // namespace webdesk
