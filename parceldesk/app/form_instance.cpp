#include "form_instance.h"

#include <memory>

#include "app_form.h"

namespace parceldesk {
namespace {
std::unique_ptr<AppForm> g_form;
}  // namespace

AppForm& FormInstance::Get() {
  // A form whose window the host destroyed along with its own counts as unloaded.
  if (g_form && !g_form->Hwnd()) Unload();
  if (!g_form) {
    g_form = std::make_unique<AppForm>();
    g_form->Form_Load();
  }
  return *g_form;
}

bool FormInstance::IsLoaded() { return g_form != nullptr; }

void FormInstance::Unload() {
  std::unique_ptr<AppForm> form = std::move(g_form);
  if (form) form->Close();
}

void FormInstance::Abandon() { static_cast<void>(g_form.release()); }

}  // namespace parceldesk
