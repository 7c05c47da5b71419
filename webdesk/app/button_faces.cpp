/*
 * Draws the caption-button skins and the drag-strip bitmap in memory rather than loading them from
 * files. A Canvas is one row of 135 × 22 pixels holding all five frames side by side, each filled
 * with its background at construction. ButtonFace strokes a glyph onto it with Line and Box, and
 * every dot goes into all five frames at once. The finished row becomes a Picture, which
 * FaceButton later shows one frame of.
 */
#include "button_faces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame_layout.h"

namespace webdesk {
namespace {

constexpr int kFrameWidth = 27;
constexpr int kFrameHeight = 22;
constexpr int kFrames = 5;
constexpr std::uint32_t kGlyph = 0xFFFFFF;
// Frame backgrounds: the form's frame colour, lighter for hover, darker when pressed,
// grey when disabled.
constexpr std::uint32_t kBackgrounds[kFrames] = {0x334650, 0x486270, 0x243239, 0x787878, 0x334650};

class Canvas {
 public:
  // Fills each frame with its own background first, so the glyph dots drawn afterwards overwrite
  // only the pixels they touch.
  Canvas() : pixels_(kFrameWidth * kFrames * kFrameHeight) {
    for (int frame = 0; frame < kFrames; ++frame)
      for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) At(frame, x, y) = kBackgrounds[frame];
  }
  // Sets (x, y) of the glyph in every frame; the pressed frame shifts it one pixel.
  void Dot(int x, int y) {
    for (int frame = 0; frame < kFrames; ++frame) {
      const int shift = frame == controls::kStatePressed ? 1 : 0;
      const int px = x + shift, py = y + shift;
      // Dots that fall outside a frame are dropped rather than spilling into the neighbouring
      // frame, and the pressed shift can push a dot out too.
      if (px >= 0 && px < kFrameWidth && py >= 0 && py < kFrameHeight) {
        At(frame, px, py) = frame == controls::kStateDisabled ? 0xC0C0C0 : kGlyph;
      }
    }
  }
  void Line(int x0, int y0, int x1, int y1) {
    // Steps along the longer axis and truncates the shorter one, so Line(8, 5, 18, 15) makes 10
    // steps and sets (8, 5), (9, 6) … (18, 15). When both ends are equal, steps is 0 and a single
    // dot is set.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      Dot(x0 + (steps ? (x1 - x0) * i / steps : 0), y0 + (steps ? (y1 - y0) * i / steps : 0));
    }
  }
  void Box(int left, int top, int right, int bottom) {
    Line(left, top, right, top);
    // The top edge is drawn two rows thick while the other edges stay one pixel wide.
    Line(left, top + 1, right, top + 1);
    Line(left, bottom, right, bottom);
    Line(left, top, left, bottom);
    Line(right, top, right, bottom);
  }
  controls::PicturePtr Picture() const {
    return controls::Picture::FromPixels(kFrameWidth * kFrames, kFrameHeight, pixels_);
  }

 private:
  std::uint32_t& At(int frame, int x, int y) {
    // The index is row-major across the whole strip. Frame 2 at x 3, y 1 lands at 1 × 135 + 2 × 27
    // + 3 = 192.
    return pixels_[static_cast<size_t>(y * kFrameWidth * kFrames + frame * kFrameWidth + x)];
  }
  std::vector<std::uint32_t> pixels_;
};

}  // namespace

controls::PicturePtr ButtonFace(Face face) {
  Canvas canvas;
  switch (face) {
    case Face::Minimise:
      // Each glyph is drawn as two parallel strokes one pixel apart, so every line comes out two
      // pixels wide.
      canvas.Line(8, 14, 18, 14);
      canvas.Line(8, 15, 18, 15);
      break;
    case Face::Maximise:
      canvas.Box(8, 5, 18, 15);
      break;
    case Face::Restore:
      // The two boxes overlap, and their strokes are drawn over each other with no clearing.
      canvas.Box(11, 4, 19, 11);
      canvas.Box(7, 8, 15, 16);
      break;
    case Face::Close:
      canvas.Line(8, 5, 18, 15);
      canvas.Line(9, 5, 19, 15);
      canvas.Line(18, 5, 8, 15);
      canvas.Line(19, 5, 9, 15);
      break;
    case Face::Back:
      canvas.Line(15, 5, 9, 11);
      canvas.Line(9, 11, 15, 17);
      canvas.Line(16, 5, 10, 11);
      canvas.Line(10, 11, 16, 17);
      break;
    case Face::Forward:
      canvas.Line(11, 5, 17, 11);
      canvas.Line(17, 11, 11, 17);
      canvas.Line(10, 5, 16, 11);
      canvas.Line(16, 11, 10, 17);
      break;
  }
  return canvas.Picture();
}

controls::PicturePtr DragStripPicture() {
  // A soft vertical gradient in the frame colour, stretched along the title strip.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 34; ++y) {
    const std::uint32_t shade = static_cast<std::uint32_t>(0xE8 - y);
    // Every pixel of a row gets the same value, and the shade falls by one per row down the 34
    // rows.
    for (int x = 0; x < 5; ++x) pixels.push_back((shade << 16) | (shade << 8) | (shade + 4u));
  }
  return controls::Picture::FromPixels(5, 34, pixels);
}

}  // namespace webdesk
