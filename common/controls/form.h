#pragma once
// Base of the kit's forms: a top-level window until a host docks it, sized in twips,
// that routes its controls' notifications, describes itself to hosts in the same
// process and carries a liveness token for code that waits in nested message loops.
#include <windows.h>

#include <string>
#include <vector>

#include "life_token.h"
#include "window.h"

namespace controls {

class Control;
class JsonLine;

class Form {
 public:
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  HWND Hwnd() const { return window_; }
  // The live form of this module whose window is `window`, or null.
  static Form* FromWindow(HWND window);
  const std::wstring& Name() const { return name_; }

  // A watch that stays alive as long as this form: take it before any call that pumps
  // messages and check it afterwards.
  Watch MakeWatch() const { return life_.MakeWatch(); }

  // Makes the form a child of `host` (stays top-level when `host` is not a window).
  void Dock(HWND host);
  void Show();
  void Hide();
  // Destroys the window and every control in it; no handler runs from here on.
  void Close();
  bool Closing() const { return closing_; }
  void BeginClosing() { closing_ = true; }

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  // Outer position and size in twips.
  void Move(float left, float top, float width, float height);
  bool Minimized() const;

  // One JSON line for the form itself, then one per named control, in creation order.
  std::wstring Describe() const;

  // Shows `text` as the tool tip of `control`, a window of this form.
  void SetToolTip(HWND control, const std::wstring& text);

  void Register(Control* control);
  void Unregister(Control* control);

 protected:
  // Creates the hidden window with its design size in twips.
  Form(std::wstring name, const std::wstring& caption, float width, float height);

  virtual void Form_Resize() {}
  // Adds form-level fields to the form's description line.
  virtual void DescribeForm(JsonLine&) const {}
  // Messages a form handles on its own surface (mouse, painting, cursor); true when
  // handled, with `result` as the answer.
  virtual bool OnFormMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  std::wstring name_;
  win::Window window_;
  float left_ = 0;
  float top_ = 0;
  float width_;
  float height_;
  bool moving_ = false;
  bool closing_ = false;
  std::vector<Control*> controls_;
  // Made on first use and owned by the form's window, which destroys it with itself.
  win::Window toolTip_;
  LifeToken life_;
};

}  // namespace controls
