#pragma once
// The main form's process-wide default instance: the first reference creates and
// loads it, every automation object shares it, and only an unload destroys it; the
// next reference loads a fresh one.
namespace parceldesk {

class AppForm;

class FormInstance {
 public:
  // The loaded form, loading it first when needed (Form_Load runs then).
  static AppForm& Get();
  static bool IsLoaded();
  // Destroys the form's window and controls. Safe from inside the form's own
  // handlers: they find their form gone when their nested wait returns.
  static void Unload();
  // Forgets the form without destroying windows (the process is ending).
  static void Abandon();
};

}  // namespace parceldesk
