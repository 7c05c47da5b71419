/*
 * Provides the class object of a server's single creatable class. GetClassObject checks the
 * requested CLSID, makes a factory that starts at one reference and hands out the requested
 * interface. CreateInstance makes a new object through the creation function in the same way. Each
 * factory counts as a live module object until its last Release, which keeps ServerIdle false
 * meanwhile.
 */
#include "class_factory.h"

#include <new>

#include "com_ptr.h"
#include "server_module.h"

namespace com {

ClassFactory::ClassFactory(CreateObject create) : create_(create) { AddObject(); }
ClassFactory::~ClassFactory() { RemoveObject(); }

HRESULT ClassFactory::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() { return ++references_; }

ULONG ClassFactory::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Aggregation is refused, and *object is already null for the caller.
  if (outer) return CLASS_E_NOAGGREGATION;
  // The new object starts with one reference, which this owner gives back.
  auto owner = win::ComPtr<IUnknown>::Adopt(create_());
  // Per the CreateObject contract, a null result means the allocation failed.
  if (!owner) return E_OUTOFMEMORY;
  return owner->QueryInterface(iid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  com::LockServer(lock != FALSE);
  return S_OK;
}

HRESULT GetClassObject(REFCLSID requested, REFCLSID served, CreateObject create, REFIID iid,
                       void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (requested != served) return CLASS_E_CLASSNOTAVAILABLE;
  // Adopt takes the factory's initial reference, so the factory goes away when the caller's
  // QueryInterface fails.
  auto factory = win::ComPtr<IClassFactory>::Adopt(new (std::nothrow) ClassFactory(create));
  if (!factory) return E_OUTOFMEMORY;
  return factory->QueryInterface(iid, object);
}

}  // namespace com
