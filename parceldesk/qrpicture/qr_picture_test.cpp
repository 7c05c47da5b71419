/*
 * Tests MatrixToPicture and BitmapToPicture by building pictures and reading their bitmap and
 * pixels back. QR symbols of three versions are checked inside a four-pixel white border, the
 * HIMETRIC size is checked against screen DPI, and a raw palette block is drawn with uneven
 * margins. Inputs that must be refused yield no picture, and the bitmap's lifetime is tied to the
 * picture's references. Each test runs with the fixture's picturetest::ComApartment alive.
 */
#include <gtest/gtest.h>
#include <olectl.h>

#include <climits>
#include <string>
#include <vector>

#include "picture_readback.h"
#include "qr_code.h"
#include "qr_picture.h"

namespace {

using mdlFakeBarCode::BitmapToPicture;
using mdlFakeBarCode::Margins;
using mdlFakeBarCode::MatrixToPicture;
using picturetest::BlackPixel;
using picturetest::GreyPixel;
using picturetest::ReadPixels;
using picturetest::WhitePixel;

// The apartment member lives as long as each test, so every picture is created and released inside
// it.
class QrPicture : public ::testing::Test {
  picturetest::ComApartment apartment_;
};

// Every pixel outside the drawn area (left, top, width, height) is white.
void ExpectWhiteOutside(const picturetest::Pixels& pixels, int left, int top, int width,
                        int height) {
  // Counting strays and checking once gives a single failure per picture instead of one per margin
  // pixel.
  int stray = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      // The drawn area is half-open: with left 4 and width 21, columns 4 to 24 are inside.
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      if (!inside && pixels.At(x, y) != WhitePixel) ++stray;
    }
  EXPECT_EQ(stray, 0) << "non-white pixels in the margin";
}

TEST_F(QrPicture, SymbolsAreDrawnModuleForModuleInsideAQuietZone) {
  clsQRCode encoder;
  // Version 1 gives a 21-module symbol and version 40 a 177-module one, so the smallest, a middle
  // and the largest size are drawn.
  for (int version : {1, 7, 40}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::optional<QrMatrix> symbol = encoder.EncodeSymbol("TEL:13812345678", version, 2, 3);
    ASSERT_TRUE(symbol);
    const win::ComPtr<IPicture> picture = MatrixToPicture(*symbol);
    ASSERT_TRUE(picture);

    // Four quiet-zone modules on each side: version 1 gives 21 + 8 = 29 pixels.
    const int side = symbol->Size + 8;
    BITMAP bitmap{};
    ASSERT_NE(GetObject(picturetest::BitmapOf(picture.Get()), sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, side);
    EXPECT_EQ(bitmap.bmHeight, side);

    const picturetest::Pixels pixels = ReadPixels(picture.Get());
    ASSERT_EQ(pixels.Width, side);
    ExpectWhiteOutside(pixels, 4, 4, symbol->Size, symbol->Size);
    // (4, 4) is the symbol's top-left module, and side - 5 is its last column: 29 - 5 = 24 = 4 +
    // 21 - 1.
    EXPECT_EQ(pixels.At(4, 4), BlackPixel) << "finder pattern corner";
    EXPECT_EQ(pixels.At(side - 5, 4), BlackPixel) << "top-right finder pattern corner";
    // Reading the whole symbol back compares every module, not only the two corners.
    EXPECT_EQ(picturetest::ReadSymbol(pixels, symbol->Level, symbol->Mask).Cells, symbol->Cells);
  }
}

TEST_F(QrPicture, SizeInHimetricFollowsTheScreenResolution) {
  clsQRCode encoder;
  const win::ComPtr<IPicture> picture = MatrixToPicture(*encoder.EncodeSymbol("A", 1, 2, 0));
  ASSERT_TRUE(picture);
  win::WindowDc screen(nullptr);
  // Each axis is compared with its own DPI; at 96 DPI the 29 pixels give MulDiv(29, 2540, 96) =
  // 767 units, and the tolerance of 1 absorbs rounding.
  const int dpiX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  ASSERT_EQ(picture->get_Width(&width), S_OK);
  ASSERT_EQ(picture->get_Height(&height), S_OK);
  // 2540 HIMETRIC units to the inch; 29 pixels either way.
  EXPECT_NEAR(width, MulDiv(29, 2540, dpiX), 1);
  EXPECT_NEAR(height, MulDiv(29, 2540, dpiY), 1);
  SHORT type = 0;
  ASSERT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
}

// A width that is not a multiple of four, every palette index class and uneven margins.
TEST_F(QrPicture, ArbitraryMatrixWithPaletteAndMargins) {
  // Indexes 3 and 255 check that any index other than 0 and 2 draws black.
  const std::vector<std::uint8_t> matrix = {
      0, 1, 2, 3, 255,  //
      1, 0, 1, 2, 0,    //
      2, 2, 0, 1, 1,    //
  };
  // Left 2, top 3, right 4, bottom 1 give a picture of 2 + 5 + 4 = 11 by 3 + 3 + 1 = 7 pixels.
  const Margins margins{2, 3, 4, 1};
  const win::ComPtr<IPicture> picture = MatrixToPicture(matrix, 5, 3, margins);
  ASSERT_TRUE(picture);
  const picturetest::Pixels pixels = ReadPixels(picture.Get());
  ASSERT_EQ(pixels.Width, 2 + 5 + 4);
  ASSERT_EQ(pixels.Height, 3 + 3 + 1);
  ExpectWhiteOutside(pixels, 2, 3, 5, 3);
  auto expected = [](std::uint8_t index) {
    return index == 0 ? WhitePixel : index == 2 ? GreyPixel : BlackPixel;
  };
  // Cell (x, y) is matrix[y * 5 + x] drawn at pixel (2 + x, 3 + y); for example, cell (4, 0) holds
  // 255 and must be black.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(pixels.At(2 + x, 3 + y), expected(matrix[static_cast<std::size_t>(y * 5 + x)]))
          << "cell (" << x << ", " << y << ")";
}

TEST_F(QrPicture, RefusesMatricesItCannotDraw) {
  // Sixteen cells fill a 4 x 4 block; each case narrows the span through `available`.
  const std::vector<std::uint8_t> cells(16, 1);
  struct Case {
    const char* name;
    std::size_t available;
    int width, height;
    Margins margins;
  };
  // In the last case, 4 + INT_MAX cannot be held in an int.
  const Case cases[] = {
      {"no width", 16, 0, 4, {}},
      {"negative height", 16, 4, -1, {}},
      {"negative margin", 16, 4, 4, {0, -1, 0, 0}},
      {"block shorter than the size", 15, 4, 4, {}},
      {"wider than a bitmap may be", 16, 4, 4, {INT_MAX, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(MatrixToPicture(std::span(cells.data(), c.available), c.width, c.height, c.margins))
        << c.name;
  }
}

TEST_F(QrPicture, PictureOwnsItsBitmap) {
  clsQRCode encoder;
  win::ComPtr<IPicture> picture = MatrixToPicture(*encoder.EncodeSymbol("TEL:10086", 0, 2, 0));
  ASSERT_TRUE(picture);
  // The raw handle is kept so the bitmap can still be queried after the references are dropped.
  const HBITMAP bitmap = picturetest::BitmapOf(picture.Get());
  ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

  win::ComPtr<IPicture> shown = picture;  // as when the image control holds it too
  picture.Reset();
  // The second reference keeps the picture, and with it the bitmap, alive.
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "deleted while still shown";
  shown.Reset();
  // GetObjectType returns 0 for a handle that no longer names a GDI object.
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "outlived the picture";
}

TEST_F(QrPicture, BitmapToPictureWrapsTheGivenBitmap) {
  EXPECT_FALSE(BitmapToPicture(win::Bitmap{}));

  // A 3 x 2 monochrome bitmap, one plane of one bit per pixel.
  win::Bitmap bitmap(CreateBitmap(3, 2, 1, 1, nullptr));
  // The handle is read before the move, which hands the bitmap over to the picture.
  const HBITMAP handle = bitmap.get();
  const win::ComPtr<IPicture> picture = BitmapToPicture(std::move(bitmap));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picturetest::BitmapOf(picture.Get()), handle);
  // The image control takes the picture's dispatch interface.
  EXPECT_TRUE(picture.As<IPictureDisp>(IID_IPictureDisp));
}

}  // namespace
