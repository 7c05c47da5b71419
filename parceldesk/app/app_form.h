#pragma once
// ParcelDesk's main form: one search box for a waybill number or a buyer's address,
// the dispatch between tracking and outlet search, and the controls those fill.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <vector>

#include "com_ptr.h"
#include "form.h"
#include "i_button.h"
#include "outlet_record.h"
#include "qr_code.h"
#include "label.h"
#include "list_box.h"
#include "load_gif.h"
#include "picture_box.h"
#include "push_button.h"
#include "rich_text_box.h"
#include "text_box.h"

namespace parceldesk {

class AppForm : public controls::Form {
 public:
  AppForm();

  void Form_Load();
  void Form_Resize() override;

  // True while the result box shows tracking results; false in outlet mode.
  bool TrackingMode = true;
  // The grey prompt of the empty search box.
  std::wstring SearchPrompt;

  static bool HasDoubleByteChar(const std::wstring& text);
  static std::wstring StripTags(const std::wstring& text);

  // Tracking query for a waybill number (company code may be empty).
  void GetWUliu(const std::wstring& kuaidistr, const std::wstring& danhaoStr);
  // Outlet search for the address in the search box.
  void SearchWuliu();

  // Encodes a text ("TEL:" and a number) with the options of the cmb1 lists and shows
  // the first symbol in Image1; "TEL:" alone or an empty text hides Image1.
  void ShowPhoneQrCode(const std::wstring& text);
  std::vector<win::ComPtr<IPicture>> QrPictures;
  long QrPictureCount = 0;

  // The company picked in Combo1 for outlet searches; 0 until the first pick.
  int32_t SelectedCompanyId = 0;
  // The outlets of the last company search, index-parallel to List1.
  std::vector<outlets::OutletRecord> Outlets;

  // The host hands in an address: it goes into the box and the outlet search runs.
  void SearchAddress(const std::wstring& address);

  // Shows (and runs) or hides (and freezes) the busy animation.
  void ShowBusy(bool busy);

  // Controls, in design order.
  controls::PictureBox OrderSearchPanel;
  controls::PictureBox Picture4;
  controls::TextBox OrderSearchText;
  controls::PictureBox TextClear;
  controls::IButton OrderSearchButton;
  controls::LoadGif LoadGif;
  controls::Label Label4;
  controls::ComboBox Combo1;
  controls::ListBox List1;
  controls::PictureBox Picture2;
  controls::Label Label1;
  controls::Label Label2;
  controls::Label Label3;
  controls::Image Image1;
  controls::TextBox Text4;
  controls::RichTextBox RichTextBox1;
  controls::RichTextBox RichTextBox2;
  controls::Image Image2;
  controls::Image Image3;
  std::array<std::unique_ptr<controls::ComboBox>, 5> cmb1;
  controls::ComboBox cmb2;
  controls::ListBox List2;
  controls::PushButton Command1;
  controls::PictureBox Picture1;
  controls::PictureBox Picture3;

 protected:
  void DescribeForm(controls::JsonLine& line) const override;

 private:
  void OrderSearchText_Change();
  void OrderSearchText_GotFocus();
  void OrderSearchText_LostFocus();
  void OrderSearchText_DblClick();
  void OrderSearchText_KeyPress(int& key);
  void OrderSearchText_KeyHandled();
  void TextClear_Click();
  void OrderSearchButton_Click();
  void FillQrSettings();
  void Combo1_Click();
  void Text4_MouseUp(int button);
  void List1_Click();
  void ShowContactCard();
  void List1_DblClick();
  void Command1_MouseUp(int button);
  void RichTextBox1_Change();
  void RichTextBox2_Change();
  void ColourKeywordPairs(controls::RichTextBox& box, const std::wstring& keywords);
  bool colouring_ = false;
  // Detections in progress, nested ones included.
  int detecting_ = 0;
  std::unique_ptr<clsQRCode> QrEncoder;

  // The last search the dispatch started, for hosts and tests to observe.
  struct SearchCall {
    std::wstring routine;
    std::wstring kuaidistr;
    std::wstring danhaoStr;
    std::wstring boxText;
    long count = 0;
  };
  SearchCall lastSearch_;
};

}  // namespace parceldesk
