/*
 * COM class object for ExpressDelivery. Its constructor and destructor count it as a live server
 * object, so unloading waits while any factory exists. It starts with one reference, and Release
 * deletes it when the count reaches zero. CreateInstance makes a new ExpressDelivery for each call
 * and hands back the requested interface.
 */
#include "class_factory.h"

#include <new>

#include "com_ptr.h"
#include "express_delivery.h"
#include "server_module.h"

namespace parceldesk {

ClassFactory::ClassFactory() { AddObject(); }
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
  // The last Release frees the factory; left is saved first because the members are gone after
  // delete.
  if (left == 0) delete this;
  return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Aggregation is refused, so *object stays null.
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* created = new (std::nothrow) ExpressDelivery();
  if (!created) return E_OUTOFMEMORY;
  // The new object starts with one reference, which this owner gives back.
  auto owner = win::ComPtr<IDispatch>::Adopt(created);
  // On success the caller holds the only remaining reference once owner releases its own. If the
  // interface is unsupported, the new object is freed here.
  return owner->QueryInterface(iid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  // Forwards to the module-wide lock count that unloading checks.
  parceldesk::LockServer(lock != FALSE);
  return S_OK;
}

}  // namespace parceldesk
