#pragma once
// An app's process-wide default instance of its form: the first reference creates and
// loads it, every automation object shares it, and only an unload destroys it; the
// next reference loads a fresh one. FormT needs Form_Load(), Hwnd() and Close().
#include <memory>

namespace com {

template <typename FormT>
class DefaultInstance {
 public:
  // The loaded form, loading it first when needed (Form_Load runs then).
  static FormT& Get() {
    auto& form = Slot();
    // A form whose window the host destroyed along with its own counts as unloaded.
    if (form && !form->Hwnd()) Unload();
    if (!form) {
      form = std::make_unique<FormT>();
      form->Form_Load();
    }
    return *form;
  }
  // The loaded form without loading one, or null.
  static FormT* Peek() { return Slot().get(); }
  static bool IsLoaded() { return Slot() != nullptr; }
  // Destroys the form's window and controls. Safe from inside the form's own
  // handlers: they find their form gone when their nested wait returns.
  static void Unload() {
    std::unique_ptr<FormT> form = std::move(Slot());
    if (form) form->Close();
  }
  // Forgets the form without destroying windows (the process is ending).
  static void Abandon() { static_cast<void>(Slot().release()); }

 private:
  static std::unique_ptr<FormT>& Slot() {
    static std::unique_ptr<FormT> form;
    return form;
  }
};

}  // namespace com
