#pragma once
// The class object of an in-process server's one creatable class: it makes new
// instances through the server's creation function.
#include <unknwn.h>

#include <atomic>

namespace com {

// Makes a new object holding one reference, or returns null when out of memory.
using CreateObject = IUnknown* (*)();

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(CreateObject create);
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  ~ClassFactory();
  CreateObject create_;
  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

// DllGetClassObject for a server with the one class `served`.
HRESULT GetClassObject(REFCLSID requested, REFCLSID served, CreateObject create, REFIID iid,
                       void** object);

}  // namespace com
