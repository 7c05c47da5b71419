#pragma once
// WebDesk's AppForm: a borderless window around the web browser with its own title
// strip, caption buttons, back and forward, an address box, dragging, edge resizing
// and maximising.
#include <memory>
#include <optional>
#include <string>

#include "browser.h"
#include "form.h"
#include "form_rules.h"
#include "i_button.h"
#include "key_routing.h"
#include "more_line_tooltip.h"
#include "mouse_image.h"
#include "outstanding_work.h"
#include "picture_box.h"
#include "text_box.h"

namespace webdesk {

// The address the address box holds at load (the form does not go there by itself).
inline constexpr wchar_t kHomePage[] = L"https://www.taobao.com/";

// Makes the browsers of forms loaded from now on (tests put a double here); an empty
// factory restores the platform's control.
void SetBrowserFactory(BrowserFactory factory);

class AppForm : public controls::Form {
 public:
  AppForm();
  ~AppForm() override;

  void Form_Load();
  // The unload steps, errors skipped: the tooltip is released, the browser stopped,
  // deactivated, closed and released, all before any window of the form is destroyed.
  // The browser's events may run an unload of their own meanwhile: it finds this one
  // in progress and leaves the rest to it.
  void Form_Unload();
  bool Unloading() const { return unloading_; }

  const std::wstring& UserName() const { return userName_; }
  void SetUserName(std::wstring name) { userName_ = std::move(name); }

  // The browser's Navigate; throws when the browser refuses or is already released.
  // Its events run inside and may unload the form: check a watch afterwards.
  void Navigate(const std::wstring& address);
  // Back to the normal window state when minimised.
  void RestoreFromMinimised();

  Browser& Ie() { return *ie_; }
  bool Maximised() const { return maximised_; }
  EdgeMode Cursor() const { return cursor_; }
  const controls::MoreLineToolTip& ToolTip() const { return toolTip_; }
  std::wstring Caption() const;
  // The form's rectangle in twips in its container's coordinates, as it is now.
  RECT CurrentTwips() const;

 protected:
  void Form_Resize() override;
  void DescribeForm(controls::JsonLine& line) const override;
  bool OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Form_DblClick();
  void Form_MouseMove(int button, float x, float y);
  void ApplyCursorRule(float x, float y);
  void StartWindowDrag();
  void ToggleMaximised();
  void SetSizeTwips(float width, float height);
  void Paint();
  void NewWindow2(bool& cancel);
  // The document's title, cut to a length a caption can take; throws without a document.
  std::wstring Title();

  MouseImage background_;
  controls::PictureBox picture3_;
  controls::IButton iButton3_;
  controls::IButton iButton1_;
  controls::IButton iButton2_;
  controls::IButton iButton4_;
  controls::IButton iButton5_;
  controls::PictureBox picture2_;
  controls::TextBox text1_;
  controls::PictureBox picture1_;
  controls::Image image1_;
  controls::Image image2_;
  controls::MoreLineToolTip toolTip_;

  bool maximised_ = false;
  long savedLeft_ = 0;
  long savedTop_ = 0;
  long savedWidth_ = 0;
  long savedHeight_ = 0;
  EdgeMode cursor_ = EdgeMode::None;
  std::wstring userName_;
  std::wstring title_;
  // A page download in progress counts as the module's outstanding work, so a host
  // driving the form can wait for the address box to settle.
  std::optional<win::OutstandingWorkScope> download_;
  bool unloading_ = false;
  // Declared last, so it goes first: the control leaves before its container does.
  std::unique_ptr<Browser> ie_;
  // Keys for the browser's windows reach it while it exists.
  std::optional<KeyRouting> keys_;
};

}  // namespace webdesk
