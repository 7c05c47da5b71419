/*
 * Wraps a plug-in created by programmatic identifier and calls its members by fixed dispatch id
 * through one Invoke. Invoke reverses the arguments and turns a failed call into win::ComError.
 * LoadMod and CallFourth pass their by-reference arguments as pointers into Variants they own.
 */
#include "plugin.h"

#include <cstdint>
#include <vector>

#include "com_error.h"

namespace workbench {
namespace {
// The members' dispatch ids in the host protocol, in member order.
constexpr DISPID kLoadMod = 0x60030000;
constexpr DISPID kMoveMod = 0x60030001;
constexpr DISPID kUnloadMod = 0x60030002;
constexpr DISPID kFourth = 0x60030003;
}  // namespace

Plugin::Plugin(const std::wstring& progId) : object_(win::Dispatch::Create(progId)) {}

win::Variant Plugin::Invoke(DISPID id, win::Variant* args, size_t count) {
  std::vector<VARIANTARG> reversed(count);
  // IDispatch takes arguments last first, so args[0] ends up as the final element. These are plain
  // struct copies, and args keeps owning the values.
  for (size_t i = 0; i < count; ++i) reversed[count - 1 - i] = *args[i].Get();
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(count), 0};
  win::Variant result;
  EXCEPINFO exception{};
  UINT argError = 0;
  const HRESULT hr = object_.Get()->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                           &params, result.Get(), &exception, &argError);
  if (hr == DISP_E_EXCEPTION) {
    // The EXCEPINFO strings are handed to Bstr holders so they get released. A zero scode is
    // reported as E_FAIL.
    win::Bstr source, description;
    *source.Put() = exception.bstrSource;
    *description.Put() = exception.bstrDescription;
    win::Bstr help;
    *help.Put() = exception.bstrHelpFile;
    throw win::ComError(exception.scode ? exception.scode : E_FAIL, description.Text());
  }
  win::ThrowIfFailed(hr, L"calling the plug-in");
  return result;
}

void Plugin::LoadMod(HWND host, long chatWindow, std::wstring* nameInOut) {
  // VB passes its by-reference arguments as references to variables.
  win::Variant hwndLong = win::Variant::FromLong(chatWindow);
  win::Variant name = win::Variant::FromText(nameInOut ? *nameInOut : L"");
  win::Variant args[3];
  args[0] = win::Variant::FromLong(static_cast<long>(reinterpret_cast<std::intptr_t>(host)));
  args[1].Get()->vt = VT_I4 | VT_BYREF;
  args[1].Get()->plVal = &hwndLong.Get()->lVal;
  args[2].Get()->vt = VT_BSTR | VT_BYREF;
  args[2].Get()->pbstrVal = &name.Get()->bstrVal;
  // The by-reference slots point into hwndLong and name, which own the values.
  struct Release {
    win::Variant* slots;
    // release is declared after args, so it runs before args is destroyed. It marks the two
    // by-reference slots empty, leaving hwndLong and name as their values' only owners.
    ~Release() {
      slots[1].Get()->vt = VT_EMPTY;
      slots[2].Get()->vt = VT_EMPTY;
    }
  } release{args};
  try {
    Invoke(kLoadMod, args, 3);
  } catch (...) {
    // The name is read back even when LoadMod fails, so a caller can still report what the plug-in
    // left in it.
    if (nameInOut) *nameInOut = name.AsText();
    throw;
  }
  if (nameInOut) *nameInOut = name.AsText();
}

void Plugin::MoveMod(long widthTwips, long heightTwips) {
  win::Variant args[2];
  args[0] = win::Variant::FromLong(widthTwips);
  args[1] = win::Variant::FromLong(heightTwips);
  Invoke(kMoveMod, args, 2);
}

void Plugin::UnloadMod() { Invoke(kUnloadMod, nullptr, 0); }

void Plugin::CallFourth(const std::wstring& text) {
  win::Variant value = win::Variant::FromText(text);
  win::Variant args[1];
  args[0].Get()->vt = VT_BSTR | VT_BYREF;
  args[0].Get()->pbstrVal = &value.Get()->bstrVal;
  Invoke(kFourth, args, 1);
  args[0].Get()->vt = VT_EMPTY;
}

}  // namespace workbench
