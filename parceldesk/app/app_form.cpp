/*
 * Builds ParcelDesk's main form from its placed controls and wires their events to private
 * handlers. Form_Load resets the captions, shows the grey search prompt, fills the five QR option
 * combos and lays out the result box. The search box switches between the grey prompt and black
 * input as focus and text change, and shows an address or waybill icon in front of typed text.
 * Enter, or the search button, classifies the text and starts either a tracking query (GetWUliu)
 * or an outlet search (SearchWuliu). A Watch taken first tells whether the form still exists once
 * a search returns.
 */
#include "app_form.h"

#include <string>

#include "app_pictures.h"
#include "border_color.h"
#include "json_line.h"
#include "qr_option_lists.h"
#include "result_layout.h"
#include "search_text.h"
#include "service_setting.h"
#include "strip_tags.h"
#include "text_convert.h"

namespace parceldesk {
namespace {

constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kBorder = RGB(133, 133, 133);
// Stored in SearchPrompt. The handlers compare the box's text with SearchPrompt to tell the prompt
// from input, so typed text equal to the prompt counts as no input.
constexpr wchar_t kPrompt[] = L"输入单号/买家收件地址后按 Enter 进行搜索";
constexpr wchar_t kNoInput[] = L"请输入数据再按 Enter";

}  // namespace

// Members are built in their header declaration order, so OrderSearchPanel and Picture2 exist
// before the children that take their Hwnd() as parent. Moving a child's declaration above its
// parent would pass a window that does not exist yet.
AppForm::AppForm()
    : Form(L"AppForm", L"message", 10830, 7785),
      OrderSearchPanel(*this, Hwnd(), L"OrderSearchPanel", {30, 30, 7980, 420}, true),
      Picture4(*this, OrderSearchPanel.Hwnd(), L"Picture4", {60, 75, 765, 255}, false),
      OrderSearchText(*this, OrderSearchPanel.Hwnd(), L"OrderSearchText", {60, 120, 7485, 255}, true),
      TextClear(*this, OrderSearchPanel.Hwnd(), L"TextClear", {7350, 60, 300, 300}, false),
      OrderSearchButton(*this, OrderSearchPanel.Hwnd(), L"OrderSearchButton", {7590, 30, 360, 360}, true),
      LoadGif(*this, Hwnd(), L"LoadGif", {7710, 120, 240, 240}, false),
      Label4(*this, Hwnd(), L"Label4", {30, 570, 630, 180}, true, true),
      Combo1(*this, Hwnd(), L"Combo1", {5940, 480, 1425, 300}, false),
      List1(*this, Hwnd(), L"List1", {-15, 840, 2670, 3450}, false),
      Picture2(*this, Hwnd(), L"Picture2", {2640, 840, 5400, 3615}, false),
      Label1(*this, Picture2.Hwnd(), L"Label1", {30, 90, 3600, 210}, true, true),
      Label2(*this, Picture2.Hwnd(), L"Label2", {45, 480, 2340, 180}, true, true),
      Label3(*this, Picture2.Hwnd(), L"Label3", {45, 780, 3615, 480}, true, false),
      Image1(*this, Picture2.Hwnd(), L"Image1", {3870, 360, 1455, 1290}, true),
      Text4(*this, Picture2.Hwnd(), L"Text4", {45, 1200, 3795, 795}, true, true),
      RichTextBox1(*this, Picture2.Hwnd(), L"RichTextBox1", {45, 2040, 5325, 1515}, true),
      RichTextBox2(*this, Hwnd(), L"RichTextBox2", {0, 0, 0, 0}, false),
      Image2(*this, Hwnd(), L"Image2", {5850, 5310, 765, 255}, false),
      Image3(*this, Hwnd(), L"Image3", {5850, 5040, 765, 255}, false),
      cmb1{std::make_unique<controls::ComboBox>(*this, Hwnd(), L"cmb1(0)", controls::Placement{8400, 2370, 1095, 300}, false),
           std::make_unique<controls::ComboBox>(*this, Hwnd(), L"cmb1(1)", controls::Placement{9600, 2370, 1095, 300}, false),
           std::make_unique<controls::ComboBox>(*this, Hwnd(), L"cmb1(2)", controls::Placement{8400, 2730, 1095, 300}, false),
           std::make_unique<controls::ComboBox>(*this, Hwnd(), L"cmb1(3)", controls::Placement{9600, 2730, 1095, 300}, false),
           std::make_unique<controls::ComboBox>(*this, Hwnd(), L"cmb1(4)", controls::Placement{8640, 3090, 735, 300}, false)},
      cmb2(*this, Hwnd(), L"cmb2", {9960, 3090, 735, 300}, false),
      List2(*this, Hwnd(), L"List2", {8940, 540, 1485, 1500}, false),
      Command1(*this, Hwnd(), L"Command1", {8700, 180, 615, 285}, false, L"Command1"),
      Picture1(*this, Hwnd(), L"Picture1", {0, 7320, 8355, 420}, false),
      Picture3(*this, Hwnd(), L"Picture3", {0, 0, 0, 0}, true) {
  OrderSearchPanel.SetPicture(pictures::SearchBarFrame());
  TextClear.SetPicture(pictures::ClearButton());
  {
    // The search button's design: its skin, no caption, sized by the skin.
    controls::MemoryPropertyBag design({{L"BackPicture", pictures::SearchButtonSkin()}});
    OrderSearchButton.ReadProperties(design);
  }
  // The skin shows a magnifier only: screen readers and automation tools read this.
  OrderSearchButton.SetAccessibleName(L"搜索");
  Image2.SetPicture(pictures::AddressIcon());
  Image3.SetPicture(pictures::WaybillIcon());
  OrderSearchText.SetForeColor(kGrey);
  // The QR Code fills the image control, large enough for a phone to read it.
  Image1.SetStretch(true);
  Label1.SetLabelFont(L"宋体", 10.5f, true);
  Label1.SetForeColor(RGB(68, 143, 244));
  // The clear button and search button lie over the end of the search text.
  SetWindowPos(TextClear.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(OrderSearchButton.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // KeyHandled fires after a key has been processed and applies the visibility that KeyPress
  // deferred.
  OrderSearchText.Change = [this] { OrderSearchText_Change(); };
  OrderSearchText.GotFocus = [this] { OrderSearchText_GotFocus(); };
  OrderSearchText.LostFocus = [this] { OrderSearchText_LostFocus(); };
  OrderSearchText.DblClick = [this] { OrderSearchText_DblClick(); };
  OrderSearchText.KeyPress = [this](int& key) { OrderSearchText_KeyPress(key); };
  OrderSearchText.KeyHandled = [this] { OrderSearchText_KeyHandled(); };
  TextClear.Click = [this] { TextClear_Click(); };
  OrderSearchButton.Click = [this] { OrderSearchButton_Click(); };
  Combo1.Click = [this] { Combo1_Click(); };
  List1.Click = [this] { List1_Click(); };
  List1.DblClick = [this] { List1_DblClick(); };
  Command1.MouseUp = [this](int button) { Command1_MouseUp(button); };
  RichTextBox1.Change = [this] { RichTextBox1_Change(); };
  RichTextBox2.Change = [this] { RichTextBox2_Change(); };
  Text4.MouseUp = [this](int button) { Text4_MouseUp(button); };
}

// Picture2 takes List1's height so the list and the card stand equally tall. FillQrSettings runs
// before Form_Resize, which then places the result box for tracking mode.
void AppForm::Form_Load() {
  // The user's service setting, as it is when the form loads.
  net::LoadServiceSetting();
  Label4.SetCaption(L"");
  Label1.SetCaption(L"");
  Label2.SetCaption(L"");
  Label3.SetCaption(L"");
  Text4.SetText(L"");
  controls::SetBorderColor(List1.Hwnd(), kBorder);
  controls::SetBorderColor(Picture2.Hwnd(), kBorder);
  Picture2.SetHeight(List1.Height());
  TrackingMode = true;
  SearchPrompt = kPrompt;
  OrderSearchText.SetText(SearchPrompt);
  OrderSearchText.SetForeColor(kGrey);
  FillQrSettings();
  Form_Resize();
}

void AppForm::FillQrSettings() {
  const auto& lists = qrcard::OptionLists();
  // lists[i] is read for each of the five cmb1 combos, so OptionLists must provide at least five
  // lists, in cmb1's order.
  for (size_t i = 0; i < cmb1.size(); ++i) {
    for (const std::wstring& item : lists[i].Entries) cmb1[i]->AddItem(item);
    cmb1[i]->SetToolTipText(lists[i].ToolTip);
    cmb1[i]->SetListIndex(lists[i].InitialIndex);
  }
}

void AppForm::Form_Resize() {
  // A layout that fails stops there and leaves the rest as it was.
  try {
    if (Minimized()) return;
    // ResultBoxPlacement may yield no placement; RichTextBox2 then stays where it was.
    const auto box = shell::ResultBoxPlacement({TrackingMode, Height(), List1.Top(), List1.Height(),
                                                Picture2.Left(), Picture2.Width()});
    if (box) RichTextBox2.Move(box->left, box->top, box->width, box->height);
  } catch (...) {
  }
}

void AppForm::ShowBusy(bool busy) {
  LoadGif.SetVisible(busy);
  LoadGif.SetGif(busy);
}

bool AppForm::HasDoubleByteChar(const std::wstring& text) {
  return shell::HasDoubleByteChar(win::U16(text));
}

std::wstring AppForm::StripTags(const std::wstring& text) {
  return win::Wide(outlets::StripTags(win::U16(text)));
}

// The search runs only if setting the text has left the form alive.
void AppForm::SearchAddress(const std::wstring& address) {
  const controls::Watch watch = MakeWatch();
  OrderSearchText.SetText(address);
  if (watch.Alive()) SearchWuliu();
}

void AppForm::OrderSearchText_GotFocus() {
  if (OrderSearchText.Text() == SearchPrompt) {
    OrderSearchText.SetForeColor(kBlack);
    OrderSearchText.SetText(L"");
  }
}

void AppForm::OrderSearchText_LostFocus() {
  if (OrderSearchText.Text().empty()) {
    OrderSearchText.SetForeColor(kGrey);
    OrderSearchText.SetText(SearchPrompt);
  }
}

void AppForm::OrderSearchText_DblClick() {
  const std::wstring text = OrderSearchText.Text();
  if (text != SearchPrompt) OrderSearchText.SetSelection(0, static_cast<long>(text.size()));
}

// The box stays empty, not prompted, until it loses focus and LostFocus restores the prompt.
void AppForm::TextClear_Click() {
  OrderSearchText.SetText(L"");
  OrderSearchText.SetForeColor(kGrey);
}

// The clear button shows for any text other than the prompt, even blanks only.
void AppForm::OrderSearchText_Change() {
  const std::wstring text = OrderSearchText.Text();
  const bool input = !text.empty() && text != SearchPrompt;
  TextClear.SetVisible(input);
  if (input) OrderSearchText.SetForeColor(kBlack);

  const float top = OrderSearchText.Top();
  const float height = OrderSearchText.Height();
  // For blanks or the prompt, the icon hides and the text reclaims the full width from x=60.
  if (shell::TrimSpaces(win::U16(text)).empty() || text == SearchPrompt) {
    Picture4.SetVisible(false);
    OrderSearchText.Move(60, top, 7485, height);
    return;
  }
  // Text with a double-byte character gets the address icon. Other text gets the waybill icon and
  // hides the card and the list, since it reads as a waybill number.
  if (HasDoubleByteChar(text)) {
    Picture4.SetPicture(Image2.GetPicture());
  } else {
    Picture4.SetPicture(Image3.GetPicture());
    if (Picture2.Visible()) Picture2.SetVisible(false);
    if (List1.Visible()) List1.SetVisible(false);
  }
  // The icon spans x=60 to 825 (60+765), so the text starts at 870. 870+6675=7545 keeps its right
  // edge at 60+7485, the same as the full-width layout.
  OrderSearchText.Move(870, top, 6675, height);
  if (!text.empty()) Picture4.SetVisible(true);
}

void AppForm::OrderSearchText_KeyPress(int& key) {
  const controls::Watch watch = MakeWatch();
  // Enter shows the list, card and result box at once. Any other key only schedules them, as
  // described below.
  if (!List1.Visible()) {
    if (key == VK_RETURN) {
      List1.SetVisible(true);
      Picture2.SetVisible(true);
      RichTextBox2.SetVisible(true);
    } else {
      // The change this key makes may hide the list and the card again (a waybill
      // number): the windows follow once the key is handled, so they do not flash
      // over the result box, which would lay out its whole text anew on every key.
      List1.SetVisibleDeferred(true);
      Picture2.SetVisibleDeferred(true);
      RichTextBox2.SetVisibleDeferred(true);
    }
  }
  if (key == VK_RETURN) {
    key = 0;
    const shell::SearchRequest request =
        shell::ClassifySearch(win::U16(OrderSearchText.Text()), win::U16(SearchPrompt));
    // kNothing shows the no-input message and returns before Form_Resize, so the layout is left as
    // it was.
    switch (request.kind) {
      case shell::SearchKind::kNothing:
        Label4.SetCaption(kNoInput);
        return;
      case shell::SearchKind::kOutletSearch:
        // The outlet search reads the address from the box, so the classified text is written back
        // first.
        OrderSearchText.SetText(win::Wide(request.text));
        if (watch.Alive()) SearchWuliu();
        break;
      case shell::SearchKind::kTracking:
        // The box is rewritten only when classification changed the text. The company code stays
        // empty so the query can find the company.
        if (OrderSearchText.Text() != win::Wide(request.text)) OrderSearchText.SetText(win::Wide(request.text));
        if (watch.Alive()) GetWUliu(L"", OrderSearchText.Text());
        break;
    }
    // The searches wait for the network while pumping messages; the host may have
    // unloaded the form meanwhile.
    if (!watch.Alive()) return;
  }
  Form_Resize();
}

// Applies the visibility deferred by KeyPress once the key's change has run, so a waybill number's
// hiding and this showing settle in one step.
void AppForm::OrderSearchText_KeyHandled() {
  List1.SyncVisible();
  Picture2.SyncVisible();
  RichTextBox2.SyncVisible();
}

// The button acts exactly as Enter in the search box, including that key's dispatch and layout.
void AppForm::OrderSearchButton_Click() {
  int key = VK_RETURN;
  OrderSearchText_KeyPress(key);
}

// lastSearch is nested as its own JSON object next to the mode and the prompt.
void AppForm::DescribeForm(controls::JsonLine& line) const {
  line.Bool("trackingMode", TrackingMode).Text("searchPrompt", SearchPrompt);
  controls::JsonLine search;
  search.Text("routine", lastSearch_.routine)
      .Text("kuaidistr", lastSearch_.kuaidistr)
      .Text("danhaoStr", lastSearch_.danhaoStr)
      .Text("boxText", lastSearch_.boxText)
      .Number("count", lastSearch_.count);
  line.Object("lastSearch", search);
}

}  // namespace parceldesk
