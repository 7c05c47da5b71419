#pragma once
// What every automation class of our servers has in common: reference counting with
// the module's object count, the dual interface's type information from the library's
// embedded type library, names to dispatch ids, and rich error information. A class
// derives from AutomationObject<itself, its interface> and adds Invoke and its members.
#include <oaidl.h>
#include <oleauto.h>

#include <atomic>
#include <span>

#include "automation_call.h"
#include "boundary.h"
#include "com_ptr.h"
#include "server_module.h"

namespace com {

struct Member {
  const wchar_t* name;
  DISPID id;
  UINT minArgs;
  UINT maxArgs;
};

inline const Member* FindMember(std::span<const Member> members, DISPID id) {
  for (const Member& member : members)
    if (member.id == id) return &member;
  return nullptr;
}

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Derived, typename Interface>
class AutomationObject : public Interface, public ISupportErrorInfo {
 public:
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == interfaceId_) {
      *object = static_cast<Interface*>(this);
    } else if (iid == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return win::AtBoundary(E_OUTOFMEMORY, [this, info] {
      win::ComPtr<ITypeLib> library;
      const HRESULT hr = LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, library.Put());
      if (FAILED(hr)) return hr;
      return library->GetTypeInfoOfGuid(interfaceId_, info);
    });
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    HRESULT result = S_OK;
    ids[0] = DISPID_UNKNOWN;
    for (const Member& member : members_) {
      if (SameName(names[0], member.name)) ids[0] = member.id;
    }
    if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    for (UINT i = 1; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;  // arguments are passed by position only
      result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == interfaceId_ ? S_OK : S_FALSE;
  }

 protected:
  AutomationObject(const IID& interfaceId, std::span<const Member> members)
      : interfaceId_(interfaceId), members_(members) {
    AddObject();
  }
  ~AutomationObject() { RemoveObject(); }

  // The member `id` names, or null.
  const Member* Find(DISPID id) const { return FindMember(members_, id); }

 private:
  std::atomic<ULONG> references_{1};
  const IID& interfaceId_;
  std::span<const Member> members_;
};
#pragma GCC diagnostic pop

}  // namespace com
