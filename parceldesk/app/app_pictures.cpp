/*
 * Draws the form's pictures into an in-memory RGB raster and hands each finished raster to
 * controls::Picture::FromPixels. Each picture function makes a Canvas of its size on a white
 * background, paints shapes in order, and returns Done(). Later shapes blend over earlier ones, so
 * painting order decides what shows. Discs, lines and frames measure how far each pixel centre
 * lies from the shape's edge, add half a pixel, and pass that as coverage. Blend clamps it to
 * 0..1, which gives soft one-pixel edges.
 */
#include "app_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace parceldesk::pictures {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x448FF4;
constexpr std::uint32_t kOrange = 0xF08A24;
constexpr std::uint32_t kFrameGrey = 0xB4B4B4;
constexpr std::uint32_t kSoftGrey = 0xC8C8C8;

// A small raster to draw the pictures into, with coverage blending for round edges.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), background) {}

  // Mixes ink into one pixel in proportion to amount, per 8-bit channel. Off-canvas points and
  // coverage of zero or less are ignored, and coverage above 1 counts as 1. Example: background
  // 0xFF, ink 0x44, amount 0.5 gives 255 + (68 - 255) * 0.5 = 161.5, which lround makes 162.
  void Blend(int x, int y, std::uint32_t ink, double amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0) return;
    amount = std::min(amount, 1.0);
    std::uint32_t& pixel = pixels_[static_cast<size_t>(y * width_ + x)];
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const double b = (pixel >> shift) & 0xFF;
      const double i = (ink >> shift) & 0xFF;
      out |= static_cast<std::uint32_t>(std::lround(b + (i - b) * amount)) << shift;
    }
    pixel = out;
  }

  void Fill(int x0, int y0, int x1, int y1, std::uint32_t ink) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Blend(x, y, ink, 1.0);
  }

  // Scans the whole canvas. A pixel whose centre is r - 0.5 or closer gets full ink, one at
  // exactly r gets half, and one at r + 0.5 or beyond gets none.
  void Disc(double cx, double cy, double r, std::uint32_t ink) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Blend(x, y, ink, r + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy));
  }

  // A line of the given thickness from (ax, ay) to (bx, by).
  void Line(double ax, double ay, double bx, double by, double thickness, std::uint32_t ink) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // t is the pixel centre's projection onto the segment, clamped to its ends, so the line
        // ends in round caps.
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
        const double distance = std::hypot(px - (ax + t * dx), py - (ay + t * dy));
        // With thickness 2, a centre 0.5 away gets coverage 1.5, clamped to 1. One 1.5 away gets
        // 0.5, and one 2.5 away gets none.
        Blend(x, y, ink, thickness / 2 + 0.5 - distance);
      }
    }
  }

  // A one-pixel rounded rectangle outline along the canvas edge.
  void RoundFrame(double radius, std::uint32_t ink) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // qx and qy are how far the centre lies outside the rectangle inset by radius. Both are
        // zero along the straight sides and positive only in the corners.
        const double qx = std::max({radius - px, px - (width_ - radius), 0.0});
        const double qy = std::max({radius - py, py - (height_ - radius), 0.0});
        const double inside = radius - std::hypot(qx, qy);  // distance to the edge
        // Full coverage when the centre is half a pixel inside the edge, none at -0.5 or 1.5, so
        // the ring is one pixel wide. Example with radius 4, mid-height: x = 0 gives inside 0.5
        // and full ink, while x = 1 gives inside 1.5 and none.
        Blend(x, y, ink, 1.0 - std::abs(inside - 0.5));
      }
    }
  }

  controls::PicturePtr Done() const { return controls::Picture::FromPixels(width_, height_, pixels_); }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace

controls::PicturePtr SearchBarFrame() {
  Canvas canvas(532, 28, kWhite);
  canvas.RoundFrame(4.0, kFrameGrey);
  return canvas.Done();
}

controls::PicturePtr AddressIcon() {
  // A map pin and a short address line.
  Canvas canvas(51, 17, kWhite);
  // The two lines below meet at (8.5, 16) and form the pin's point under this head.
  canvas.Disc(8.5, 6.5, 5.0, kOrange);
  canvas.Line(5.0, 9.5, 8.5, 16.0, 2.0, kOrange);
  canvas.Line(12.0, 9.5, 8.5, 16.0, 2.0, kOrange);
  // Punched after the point lines so the white hole sits on top of the orange.
  canvas.Disc(8.5, 6.5, 2.0, kWhite);
  canvas.Line(19.0, 6.0, 46.0, 6.0, 2.0, kOrange);
  canvas.Line(19.0, 11.5, 38.0, 11.5, 2.0, kSoftGrey);
  return canvas.Done();
}

controls::PicturePtr WaybillIcon() {
  // A barcode: the bars of a waybill label.
  Canvas canvas(51, 17, kWhite);
  // Even entries are bars and odd entries gaps. Each entry also advances one extra pixel of space.
  const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2, 1, 3, 1, 2, 1};
  int x = 3;
  // Tracing from x = 3, the bar at index 16 spans 45..46 and leaves x at 48. The loop then stops
  // before the last entry, which is a gap.
  for (size_t i = 0; i < std::size(widths) && x < 48; ++i) {
    if (i % 2 == 0) canvas.Fill(x, 2, x + widths[i], 15, kBlue);
    x += widths[i] + 1;
  }
  return canvas.Done();
}

controls::PicturePtr ClearButton() {
  // A grey disc with a white cross.
  Canvas canvas(20, 20, kWhite);
  canvas.Disc(10.0, 10.0, 7.0, kSoftGrey);
  canvas.Line(7.0, 7.0, 13.0, 13.0, 1.6, kWhite);
  canvas.Line(13.0, 7.0, 7.0, 13.0, 1.6, kWhite);
  return canvas.Done();
}

controls::PicturePtr SearchButtonSkin() {
  constexpr int kSide = 24;
  constexpr std::uint32_t kHoverBack = 0xE3EEFD;
  constexpr std::uint32_t kDisabledGrey = 0xB0B0B0;
  // Frame n occupies x from n * kSide to (n + 1) * kSide - 1.
  Canvas canvas(5 * kSide, kSide, kWhite);
  // A magnifier: a ring and a handle towards the bottom right.
  auto magnifier = [&](int frame, double shift, std::uint32_t ink, std::uint32_t back) {
    // shift moves the whole magnifier one pixel down and right for the pressed frame.
    const double cx = frame * kSide + 10.0 + shift, cy = 10.0 + shift;
    canvas.Disc(cx, cy, 6.0, ink);
    // Hollows the disc in the frame's back colour, leaving a ring from radius 3.8 to 6.0. back
    // must match the fill beneath or the glass would show white.
    canvas.Disc(cx, cy, 3.8, back);
    // The handle starts about 6.5 pixels out along the diagonal, just outside the ring, and ends
    // about 12.7 out.
    canvas.Line(cx + 4.6, cy + 4.6, cx + 9.0, cy + 9.0, 2.8, ink);
  };
  magnifier(0, 0, kBlue, kWhite);
  // The hover tint is inset one pixel on every side and painted before the magnifier, which is
  // then hollowed in the same tint.
  canvas.Fill(kSide + 1, 1, 2 * kSide - 1, kSide - 1, kHoverBack);
  magnifier(1, 0, kBlue, kHoverBack);
  // Pressed: a solid blue face with the glass in white, one pixel down and right.
  canvas.Fill(2 * kSide + 1, 1, 3 * kSide - 1, kSide - 1, kBlue);
  magnifier(2, 1, kWhite, kBlue);
  magnifier(3, 0, kDisabledGrey, kWhite);
  magnifier(4, 0, kBlue, kWhite);
  return canvas.Done();
}

}  // namespace parceldesk::pictures
