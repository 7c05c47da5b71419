/*
 * Hosts the platform's web browser control inside a container window, behind the Browser
 * interface. WebBrowserHost creates the control and hands it a Site, which acts as its client
 * site, in-place site and frame. The host then activates the control in place over the container's
 * client area and connects the Site as its DWebBrowserEvents2 sink. Site::Invoke forwards
 * DownloadBegin, DownloadComplete and NewWindow2 to the host's handlers until the host's
 * destructor detaches it. Because a handler may release the host in the middle of a call, every
 * call that can raise events first takes its own reference to what it uses.
 */
#include "web_browser_host.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <oleidl.h>

#include <atomic>
#include <exception>

#include "com_error.h"
#include "com_ptr.h"
#include "dispatch.h"
#include "variant.h"

namespace webdesk {
namespace {

class WebBrowserHost;

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
 public:
  // The site holds the host by raw pointer while the host owns the site through site_. The control
  // may keep the site referenced longer, so Detach clears the pointer and no event reaches a
  // destroyed host.
  Site(HWND container, WebBrowserHost* host) : container_(container), host_(host) {}
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  // The host is going: no event reaches it from here on.
  void Detach() { host_ = nullptr; }
  // place_ answers the position and clip of GetWindowContext; the constructor and Move keep it
  // equal to the rectangle given to the control.
  void SetPlace(const RECT& place) { place_ = place; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is answered with the IOleClientSite pointer, so every query for IUnknown yields the
    // same pointer, as COM identity requires. DWebBrowserEvents2 maps to IDispatch because the
    // sink is only ever called through Invoke.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *object = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow) {
      *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
      *object = static_cast<IDispatch*>(this);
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
    // references_ starts at 1, so the site lives until the host's reference and every reference
    // the control took are all released.
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (both the in-place site and the frame)
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = container_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO info) override {
    if (frame) {
      *frame = static_cast<IOleInPlaceFrame*>(this);
      AddRef();
    }
    // No separate document window, so the frame is the only user-interface window the control
    // deals with.
    if (document) *document = nullptr;
    if (position) *position = place_;
    // Position and clip are the same rectangle, so the control is never clipped inside its own
    // placement.
    if (clip) *clip = place_;
    if (info) {
      info->fMDIApp = FALSE;
      info->hwndFrame = container_;
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow / IOleInPlaceFrame
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  // The frame takes no accelerators; keys reach the control through
  // IOleInPlaceActiveObject::TranslateAccelerator in the host.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDispatch: the DWebBrowserEvents2 sink
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // No type information, so the control reaches the sink by dispatch id through Invoke alone.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override;

 private:
  ~Site() = default;
  std::atomic<ULONG> references_{1};
  HWND container_;
  WebBrowserHost* host_;
  RECT place_{};
};
#pragma GCC diagnostic pop

class WebBrowserHost final : public Browser {
 public:
  explicit WebBrowserHost(HWND container) : container_(container) {
    // The new site already holds one reference, which site_ takes over.
    site_ = win::ComPtr<Site>::Adopt(new Site(container, this));
    win::ThrowIfFailed(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                        object_.PutVoid()),
                       L"creating the web browser control");
    // The client site must be set before DoVerb, which activates the control through it.
    win::ThrowIfFailed(object_->SetClientSite(site_.Get()), L"giving the browser its site");
    RECT place{};
    GetClientRect(container, &place);
    site_->SetPlace(place);
    // In-place activation creates the control's window inside the container, sized to its client
    // area.
    win::ThrowIfFailed(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, container, &place),
                       L"activating the web browser control");
    browser_ = object_.As<IWebBrowser2>(IID_IWebBrowser2);
    inPlace_ = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    active_ = object_.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    // active_ is optional: without it TranslateAccelerator answers E_NOINTERFACE and keys go to
    // their windows unchanged.
    if (!browser_ || !inPlace_) throw win::ComError(E_NOINTERFACE, L"the web browser control is incomplete");
    // The control's window: get_HWND fails for an embedded control.
    inPlace_->GetWindow(&window_);
    // Events are optional: with no connection point, or a failed Advise, point_ stays empty, the
    // destructor skips Unadvise and the control runs without events.
    if (auto container_points = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
      if (SUCCEEDED(container_points->FindConnectionPoint(DIID_DWebBrowserEvents2, point_.Put()))) {
        if (FAILED(point_->Advise(static_cast<IDispatch*>(site_.Get()), &cookie_))) point_.Reset();
      }
    }
  }

  // Events stop first; then the control is deactivated in place, closed and released,
  // while the windows it lives in still exist.
  ~WebBrowserHost() override {
    // Detach comes first, so an event raised while the control deactivates or closes finds no
    // host.
    site_->Detach();
    if (point_) point_->Unadvise(cookie_);
    if (inPlace_) inPlace_->InPlaceDeactivate();
    if (object_) {
      object_->Close(OLECLOSE_NOSAVE);
      // Clearing the client site drops the control's reference to the site, which is freed once
      // site_ also lets go.
      object_->SetClientSite(nullptr);
    }
  }

  HWND Window() const override { return window_; }

  void Move(const RECT& pixels) override {
    // The site's place is updated first, so GetWindowContext reports the same rectangle the
    // control is given.
    site_->SetPlace(pixels);
    inPlace_->SetObjectRects(&pixels, &pixels);
  }

  void SetSilent(bool silent) override {
    win::ThrowIfFailed(browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE), L"Silent");
  }

  // The control raises events inside these calls, and a handler may release this host
  // before the call returns: each call holds the control itself and touches no member
  // afterwards.
  void Navigate(const std::wstring& address) override {
    // The local reference keeps the control alive even if a DownloadBegin handler destroys this
    // host and browser_ with it.
    const win::ComPtr<IWebBrowser2> browser = browser_;
    win::Bstr url(address);
    win::Variant none;
    win::ThrowIfFailed(browser->Navigate(url.Get(), none.Get(), none.Get(), none.Get(), none.Get()),
                       L"Navigate");
  }

  void Navigate2(const std::wstring& address) override {
    const win::ComPtr<IWebBrowser2> browser = browser_;
    // Navigate2 takes the address as a VARIANT, whereas Navigate takes a BSTR.
    win::Variant url = win::Variant::FromText(address);
    win::Variant none;
    win::ThrowIfFailed(browser->Navigate2(url.Get(), none.Get(), none.Get(), none.Get(), none.Get()),
                       L"Navigate2");
  }

  void GoBack() override {
    const win::ComPtr<IWebBrowser2> browser = browser_;
    win::ThrowIfFailed(browser->GoBack(), L"GoBack");
  }
  void GoForward() override {
    const win::ComPtr<IWebBrowser2> browser = browser_;
    win::ThrowIfFailed(browser->GoForward(), L"GoForward");
  }
  void Stop() override {
    const win::ComPtr<IWebBrowser2> browser = browser_;
    win::ThrowIfFailed(browser->Stop(), L"Stop");
  }

  HRESULT TranslateAccelerator(MSG& message) override {
    if (!active_) return E_NOINTERFACE;
    const win::ComPtr<IOleInPlaceActiveObject> active = active_;
    // The control's own result goes back: S_OK means it took the key and the message must not be
    // dispatched.
    return active->TranslateAccelerator(&message);
  }

  std::wstring LocationUrl() override {
    win::Bstr url;
    win::ThrowIfFailed(browser_->get_LocationURL(url.Put()), L"LocationURL");
    return url.Text();
  }

  std::wstring DocumentTitle() override { return Document().Get(L"title").AsText(); }

  std::wstring ActiveElementHref() override {
    win::Variant element = Document().Get(L"activeElement");
    // An element that is not a dispatch object, or a null one, counts as no active element.
    if (element.Type() != VT_DISPATCH || !element.Get()->pdispVal) {
      throw win::ComError(E_FAIL, L"the document has no active element");
    }
    win::Dispatch active{win::ComPtr<IDispatch>(element.Get()->pdispVal)};
    return active.Get(L"href").AsText();
  }

 private:
  win::Dispatch Document() {
    win::ComPtr<IDispatch> document;
    const HRESULT hr = browser_->get_Document(document.Put());
    // get_Document can succeed and still give no document; that case fails with E_FAIL, while a
    // failed call keeps its own HRESULT.
    if (FAILED(hr) || !document) throw win::ComError(FAILED(hr) ? hr : E_FAIL, L"no document is loaded");
    return win::Dispatch(document);
  }

  HWND container_;
  HWND window_ = nullptr;
  win::ComPtr<Site> site_;
  win::ComPtr<IOleObject> object_;
  win::ComPtr<IWebBrowser2> browser_;
  win::ComPtr<IOleInPlaceObject> inPlace_;
  win::ComPtr<IOleInPlaceActiveObject> active_;
  win::ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;

  friend class Site;
};

HRESULT Site::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  // Runs inside the control: nothing may escape, whatever the handler does. A handler
  // may release the host and with it this site: the site holds itself until it returns.
  const win::ComPtr<Site> self(this);
  try {
    // After Detach host_ is null, and the event is acknowledged and ignored.
    WebBrowserHost* host = host_;
    if (!host) return S_OK;
    switch (id) {
      case DISPID_DOWNLOADBEGIN:
        if (host->DownloadBegin) host->DownloadBegin();
        break;
      case DISPID_DOWNLOADCOMPLETE:
        if (host->DownloadComplete) host->DownloadComplete();
        break;
      case DISPID_NEWWINDOW2: {
        // Arguments last to first: Cancel (VARIANT_BOOL by reference), then ppDisp.
        if (!params || params->cArgs < 2) break;
        // rgvarg holds arguments last to first, so index 0 is Cancel.
        VARIANT& cancelArg = params->rgvarg[0];
        if (cancelArg.vt != (VT_BOOL | VT_BYREF) || !cancelArg.pboolVal) break;
        // The flag starts from what the control passed in; a handler sets it true to refuse the
        // new window.
        bool cancel = *cancelArg.pboolVal != VARIANT_FALSE;
        if (host->NewWindow2) {
          // The handler is copied because it may unload the form, destroying the host and its
          // NewWindow2 with it.
          const std::function<void(bool&)> handler = host->NewWindow2;
          handler(cancel);
        }
        *cancelArg.pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      }
      default:
        break;
    }
  } catch (...) {
  }
  // S_OK is returned for every event, including those that threw, because no exception may leave a
  // call made by the control.
  return S_OK;
}

}  // namespace

// Matches BrowserFactory; construction throws win::ComError when the control cannot be created,
// sited or activated.
std::unique_ptr<Browser> CreateWebBrowser(HWND container) { return std::make_unique<WebBrowserHost>(container); }

}  // namespace webdesk
