/*
 * Implements the accessible object for an owner-drawn button as a reference-counted IAccessible
 * with a single element, the button itself. Every question is answered live: state and name come
 * from the facts callback, and the default action runs the press callback. AccessibleLink creates
 * the object, hands it out for WM_GETOBJECT, and disconnects it when the link ends. After that,
 * any client still holding the object only gets RPC_E_DISCONNECTED until it releases its last
 * reference.
 */
#include "button_accessible.h"

#include <atomic>
#include <utility>

#include "boundary.h"
#include "variant.h"

namespace controls {
namespace {
// This counts live ButtonAccessible objects: it goes up in the constructor and down in the private
// destructor that Release reaches.
std::atomic<long> g_held{0};
}  // namespace

long AccessibleObjectsHeld() { return g_held; }

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ButtonAccessible final : public IAccessible {
 public:
  ButtonAccessible(HWND window, std::function<AccessibleFacts()> facts, std::function<void()> press)
      : window_(window), facts_(std::move(facts)), press_(std::move(press)) {
    ++g_held;
  }
  ButtonAccessible(const ButtonAccessible&) = delete;
  ButtonAccessible& operator=(const ButtonAccessible&) = delete;

  // The button is gone: from here on every question fails as disconnected.
  void Disconnect() {
    // The callbacks are dropped as well as the window. Otherwise a client could reach a button
    // that has already been destroyed through a callback after the button's end.
    window_ = nullptr;
    facts_ = nullptr;
    press_ = nullptr;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The object deletes itself on the last release. The count starts at 1 for the creator, so it
    // is never deleted while the link still holds it.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: clients use the vtable; there is no type information to offer.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: one element, the button itself (CHILDID_SELF); no children.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    // The button's window as the system describes it.
    return win::AtBoundary(E_FAIL, [&] {
      // This passes the caller's out pointer straight through, so on failure it stays null and the
      // HRESULT comes back unchanged.
      return CreateStdAccessibleObject(window_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return window_ ? S_OK : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    // A valid object with no children rejects every child id.
    return window_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // The name is read when it is asked for, so a caption change shows up at the next question.
    return Text(child, name, [this] { return facts_().name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return Nothing(child, value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return Nothing(child, text); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    // Check accepts only a VT_I4 CHILDID_SELF on a connected object, so any other child id is
    // rejected here.
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    return win::AtBoundary(E_FAIL, [&] {
      const AccessibleFacts facts = facts_();
      // FOCUSABLE is always set; every other bit comes from the facts read for this question. For
      // example, pressed and hot give FOCUSABLE | PRESSED | HOTTRACKED.
      long bits = STATE_SYSTEM_FOCUSABLE;
      if (facts.pressed) bits |= STATE_SYSTEM_PRESSED;
      if (facts.unavailable) bits |= STATE_SYSTEM_UNAVAILABLE;
      if (facts.focused) bits |= STATE_SYSTEM_FOCUSED;
      if (facts.hot) bits |= STATE_SYSTEM_HOTTRACKED;
      if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
      state->vt = VT_I4;
      state->lVal = bits;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return Nothing(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    // This ignores the child argument and only reports whether the object is still connected.
    return window_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override { return Nothing(child, keys); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!window_) return RPC_E_DISCONNECTED;
    // S_FALSE with an empty VARIANT tells the client that focus lies elsewhere.
    if (GetFocus() != window_) return S_FALSE;
    focus->vt = VT_I4;
    focus->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return window_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, [] { return std::wstring(L"按下"); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    // Without SELFLAG_TAKEFOCUS the call succeeds and does nothing.
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(window_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    RECT area{};
    // The location is in screen coordinates, taken from the window rectangle, including any
    // non-client frame.
    GetWindowRect(window_, &area);
    *left = area.left;
    *top = area.top;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (const HRESULT hr = Check(start); hr != S_OK) return hr;
    return S_FALSE;  // no children, and siblings belong to the parent's object
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    VariantInit(hit);
    if (!window_) return RPC_E_DISCONNECTED;
    RECT area{};
    GetWindowRect(window_, &area);
    // PtInRect leaves out the right and bottom edges. For a window spanning 100 to 160, x = 160
    // misses.
    if (!PtInRect(&area, POINT{x, y})) return S_FALSE;
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    return win::AtBoundary(E_FAIL, [&] {
      // An unavailable button refuses the action, and the press callback is not run.
      if (facts_().unavailable) return E_FAIL;
      // A copy runs: the click may unload the form and disconnect this object.
      const std::function<void()> press = press_;
      press();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // The destructor is private, so only Release can end the object.
  ~ButtonAccessible() { --g_held; }

  // S_OK for a question about the button itself while it exists.
  HRESULT Check(const VARIANT& child) const {
    if (!window_) return RPC_E_DISCONNECTED;
    // Wrong VARIANT types are rejected along with wrong ids. A VT_I2 zero, for example, does not
    // count as CHILDID_SELF.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
    return S_OK;
  }
  template <typename Read>
  HRESULT Text(const VARIANT& child, BSTR* out, Read&& read) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (const HRESULT hr = Check(child); hr != S_OK) return hr;
    return win::AtBoundary(E_OUTOFMEMORY, [&] {
      const std::wstring text = read();
      // An empty text is reported as S_FALSE with a null BSTR, so no empty string is allocated.
      if (text.empty()) return S_FALSE;
      *out = win::Bstr(text).Detach();
      return S_OK;
    });
  }
  HRESULT Nothing(const VARIANT& child, BSTR* out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    const HRESULT hr = Check(child);
    // This is used for properties the button does not have. A valid question gets S_FALSE with a
    // null string, and an invalid one keeps its error.
    return hr == S_OK ? S_FALSE : hr;
  }

  std::atomic<ULONG> references_{1};
  HWND window_;
  std::function<AccessibleFacts()> facts_;
  std::function<void()> press_;
};
#pragma GCC diagnostic pop

// The new object's initial reference is the one held by object_.
AccessibleLink::AccessibleLink(HWND window, std::function<AccessibleFacts()> facts, std::function<void()> press)
    : object_(win::ComPtr<ButtonAccessible>::Adopt(
          new ButtonAccessible(window, std::move(facts), std::move(press)))) {}

// This disconnects before object_ gives up its reference, so a client that still holds the object
// finds it disconnected instead of pointing at the departed button.
AccessibleLink::~AccessibleLink() { object_->Disconnect(); }

LRESULT AccessibleLink::Answer(WPARAM wParam, LPARAM objectId) {
  // Only the low 32 bits are compared. That way the negative id matches whether the 64-bit LPARAM
  // carries it sign-extended or zero-extended.
  if (static_cast<LONG>(objectId) != OBJID_CLIENT) return 0;
  // The result holds a reference of its own for the client that asked.
  return LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object_.Get()));
}

}  // namespace controls
