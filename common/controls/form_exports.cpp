/*
 * Answers the host's calls from this module's own state. PdDescribeForm accepts only a window that
 * matches one of this module's live forms.
 */
#include "form_exports.h"

#include <new>

#include "boundary.h"
#include "form.h"
#include "live_counts.h"
#include "outstanding_work.h"

extern "C" HRESULT PdDescribeForm(HWND form, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  return win::AtBoundary(E_FAIL, [&]() -> HRESULT {
    const controls::Form* owner = controls::Form::FromWindow(form);
    if (!owner) return E_INVALIDARG;
    const std::wstring text = owner->Describe();
    *description = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *description ? S_OK : E_OUTOFMEMORY;
  });
}

extern "C" long PdOutstandingWork() { return win::OutstandingWork(); }

extern "C" long PdLiveCounts(long* counts, long capacity) {
  if (!live::kCounting) return 0;
  for (long i = 0; counts && i < capacity && i < static_cast<long>(live::kKinds); ++i) {
    counts[i] = live::Count(static_cast<live::Kind>(i));
  }
  return static_cast<long>(live::kKinds);
}
