// The telephone card's QR Code: the number picked from the telephone box, encoded with
// the options of the QR lists and shown in Image1 for a phone to scan.
#include "app_form.h"

#include "phone_number.h"
#include "qr_phone_card.h"
#include "text_convert.h"

namespace parceldesk {

void AppForm::ShowPhoneQrCode(const std::wstring& text) {
  const controls::Watch watch = MakeWatch();
  qrcard::OptionSelection selection{};
  for (size_t i = 0; i < cmb1.size(); ++i) selection[i] = cmb1[i]->ListIndex();
  if (!QrEncoder) QrEncoder = std::make_unique<clsQRCode>();
  qrcard::PhoneQrCode code = qrcard::MakePhoneQrCode(*QrEncoder, text, selection);
  if (!code.ShowImage) {
    Image1.SetVisible(false);
    return;
  }
  Image1.SetVisible(true);
  if (!code.Warning.empty()) {
    const std::wstring warning(code.Warning);
    MessageBoxW(Hwnd(), warning.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // The message box runs a message loop of its own; the host may have unloaded us.
    if (!watch.Alive()) return;
  }
  QrPictures = std::move(code.Pictures);
  QrPictureCount = static_cast<long>(QrPictures.size());
  cmb2.Clear();
  for (const std::wstring& number : code.SymbolNumbers) cmb2.AddItem(number);
  cmb2.SetListIndex(0);
  const long shown = cmb2.ListIndex();
  if (shown >= 0 && shown < QrPictureCount) {
    HBITMAP bitmap = nullptr;
    OLE_HANDLE handle = 0;
    if (QrPictures[shown] && SUCCEEDED(QrPictures[shown]->get_Handle(&handle))) {
      bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    }
    Image1.SetPicture(controls::Picture::FromBitmapCopy(bitmap));
  }
  Image1.SetWidth(qrcard::ImageSideTwips);
  Image1.SetHeight(qrcard::ImageSideTwips);
}

void AppForm::Text4_MouseUp(int) {
  const long length = Text4.SelLength();
  if (length <= 0) return;
  const controls::Watch watch = MakeWatch();
  const std::u16string box = win::U16(Text4.Text());
  const auto start = static_cast<size_t>(Text4.SelStart());
  const std::u16string number =
      tracking::PickPhoneNumber(std::u16string_view(box).substr(std::min(start, box.size()),
                                                                static_cast<size_t>(length)));
  ShowPhoneQrCode(L"TEL:" + win::Wide(number));
  if (number.empty() || !watch.Alive()) return;
  const tracking::Selection found = tracking::LocateNumber(box, number);
  Text4.SetSelection(static_cast<long>(found.start), static_cast<long>(found.length));
  SetFocus(Text4.Hwnd());
}

}  // namespace parceldesk
