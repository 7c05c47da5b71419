#pragma once
// Owners for GDI objects and device contexts, so no drawing path leaks or double-frees.
#include <windows.h>

#include "counted_owner.h"

namespace win {

struct GdiObjectDeleter {
  static bool Valid(HGDIOBJ object) { return object != nullptr; }
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// GDI objects, counted while held.
template <typename H>
using GdiObject = CountedOwner<H, GdiObjectDeleter, live::Kind::kGdi>;
using Bitmap = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Font = GdiObject<HFONT>;
using Region = GdiObject<HRGN>;

struct MemoryDcDeleter {
  static bool Valid(HDC dc) { return dc != nullptr; }
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A device context made with CreateCompatibleDC (a GDI object too).
using MemoryDc = CountedOwner<HDC, MemoryDcDeleter, live::Kind::kGdi>;

// A window's device context from GetDC (the screen's for a null window), or with
// `wholeWindow` from GetWindowDC (frame included); released to the same window.
class WindowDc {
 public:
  explicit WindowDc(HWND window, bool wholeWindow = false)
      : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The device context of a WM_PAINT: BeginPaint on construction, EndPaint on the way out.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Selects an object into a device context for the lifetime of this guard.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// An object of one kind kept selected into a device context for as long as the context
// lives, replaced as it changes: the first selection remembers what the context held,
// and that is put back when this owner goes, so the context never deletes with ours in it.
class Selection {
 public:
  Selection() = default;
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (original_) SelectObject(dc_, original_);
  }

  void Select(HDC dc, HGDIOBJ object) {
    const HGDIOBJ old = SelectObject(dc, object);
    if (!original_) {
      dc_ = dc;
      original_ = old;
    }
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ original_ = nullptr;
};

}  // namespace win
