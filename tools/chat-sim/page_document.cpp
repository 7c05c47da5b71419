/*
 * Builds the document object a browser server window hands out: a Document whose "URL" and
 * "documentElement" properties are read by name through IDispatch, the latter giving a fresh
 * Element with "innerHTML". Both derive from one PropertyObject template that handles reference
 * counting, name-to-id lookup and reads, so each subclass supplies only its property table and
 * reader. Every QueryInterface, GetIDsOfNames and Invoke call reports to the watcher before it is
 * answered, so the watcher can observe or block each call.
 */
#include "page_document.h"

#include <oleauto.h>

#include <atomic>
#include <span>
#include <utility>

namespace chatsim {

const IID kIidHtmlDocument = {0x626fc520, 0xa41e, 0x11cf, {0xa7, 0x31, 0x00, 0xa0, 0xc9, 0x08, 0x26, 0x37}};

namespace {

// COM objects are destroyed through Release, never through a pointer to an interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The document interface is IDispatch with one more method (the script object); the
// marshalling proxies call through this layout.
struct HtmlDocumentShape : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) = 0;
};

// One property, read-only, answered by name.
struct Property {
  const wchar_t* name;
  DISPID id;
};

// IDispatch over a fixed list of read-only properties.
template <typename Interface>
class PropertyObject : public Interface {
 public:
  explicit PropertyObject(CallWatcher watcher) : watcher_(std::move(watcher)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    Watch(L"");
    if (!out) return E_POINTER;
    *out = nullptr;
    // The HTML document interface id is accepted only where Answers says so, and Element accepts
    // just IUnknown and IDispatch. Every accepted id returns the same pointer with one more
    // reference.
    if (iid == IID_IUnknown || iid == IID_IDispatch || Answers(iid)) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Only the first name is looked up, case-insensitively, so "url" finds URL. Any further names
    // always get DISPID_UNKNOWN and make the call return DISP_E_UNKNOWNNAME, though ids[0] is
    // still filled in.
    Watch(names && count > 0 && names[0] ? names[0] : L"");
    if (!names || !ids || count == 0) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      if (i == 0) {
        for (const Property& property : Properties())
          if (names[0] && _wcsicmp(names[0], property.name) == 0) ids[0] = property.id;
      }
      if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    Watch(L"");
    // Calls whose flags lack the property-get bit get DISP_E_MEMBERNOTFOUND, and a read with
    // arguments is refused.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    // With no result slot the read is skipped and reported as success.
    if (!result) return S_OK;
    VariantInit(result);
    return Read(id, result);
  }

 protected:
  virtual ~PropertyObject() = default;
  virtual bool Answers(REFIID) const { return false; }
  virtual std::span<const Property> Properties() const = 0;
  virtual HRESULT Read(DISPID id, VARIANT* result) = 0;

  static HRESULT Text(const std::wstring& text, VARIANT* result) {
    result->vt = VT_BSTR;
    // Passing the length copies the whole string, embedded null characters included; a failed
    // allocation reports E_OUTOFMEMORY.
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
  }

  const CallWatcher& watcher() const { return watcher_; }

 private:
  void Watch(const wchar_t* name) {
    if (watcher_) watcher_(name);
  }

  // Starts at 1 so the creator holds the first reference: MakePageDocument adopts it, and
  // Document::Read hands an Element's to its caller.
  std::atomic<ULONG> references_{1};
  CallWatcher watcher_;
};

class Element final : public PropertyObject<IDispatch> {
 public:
  Element(std::wstring innerHtml, CallWatcher watcher)
      : PropertyObject(std::move(watcher)), innerHtml_(std::move(innerHtml)) {}

 private:
  std::span<const Property> Properties() const override {
    static const Property kProperties[] = {{L"innerHTML", 1}};
    return kProperties;
  }
  HRESULT Read(DISPID id, VARIANT* result) override {
    return id == 1 ? Text(innerHtml_, result) : DISP_E_MEMBERNOTFOUND;
  }
  std::wstring innerHtml_;
};

class Document final : public PropertyObject<HtmlDocumentShape> {
 public:
  Document(std::wstring url, std::wstring innerHtml, CallWatcher watcher)
      : PropertyObject(std::move(watcher)), url_(std::move(url)), innerHtml_(std::move(innerHtml)) {}
  HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) override {
    if (script) *script = nullptr;
    return E_NOTIMPL;
  }

 private:
  bool Answers(REFIID iid) const override { return iid == kIidHtmlDocument; }
  std::span<const Property> Properties() const override {
    static const Property kProperties[] = {{L"URL", 1}, {L"documentElement", 2}};
    return kProperties;
  }
  HRESULT Read(DISPID id, VARIANT* result) override {
    if (id == 1) return Text(url_, result);
    if (id != 2) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_DISPATCH;
    // Each read creates a new Element sharing the document's watcher, so the element's calls are
    // reported the same way.
    result->pdispVal = new Element(innerHtml_, watcher());  // the caller owns the one reference
    return S_OK;
  }
  std::wstring url_;
  std::wstring innerHtml_;
};

#pragma GCC diagnostic pop

}  // namespace

win::ComPtr<IDispatch> MakePageDocument(std::wstring url, std::wstring innerHtml, CallWatcher watcher) {
  return win::ComPtr<IDispatch>::Adopt(new Document(std::move(url), std::move(innerHtml), std::move(watcher)));
}

}  // namespace chatsim
