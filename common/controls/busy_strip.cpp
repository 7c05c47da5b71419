/*
 * Paints the busy animation's strip in memory and wraps it as a picture. Each frame starts white
 * and gets eleven antialiased dots on a ring around the frame centre, each one faded by how far it
 * trails that frame's head.
 */
#include "busy_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace controls {
namespace {

std::uint32_t Blend(std::uint32_t background, std::uint32_t ink, double amount) {
  auto channel = [&](int shift) {
    const double b = (background >> shift) & 0xFF;
    const double i = (ink >> shift) & 0xFF;
    // Each channel moves linearly from background to ink and is rounded. For example, background
    // 0xFF, ink 0x44 and amount 0.5 give 255 + (68 − 255) × 0.5 = 161.5, which rounds to 162.
    return static_cast<std::uint32_t>(std::lround(b + (i - b) * amount)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

PicturePtr BusyStrip() {
  constexpr int width = kBusyFrames * kBusyFrameSize;
  constexpr int height = kBusyFrameSize;
  constexpr std::uint32_t white = 0xFFFFFF;
  constexpr std::uint32_t blue = 0x448FF4;
  std::vector<std::uint32_t> pixels(width * height, white);
  constexpr double centre = 7.5;
  constexpr double ringRadius = 5.5;
  constexpr double dotRadius = 1.6;
  for (int frame = 0; frame < kBusyFrames; ++frame) {
    for (int dot = 0; dot < kBusyFrames; ++dot) {
      // The head sits at dot == frame; the dots behind it fade out.
      const int behind = (frame - dot + kBusyFrames) % kBusyFrames;
      // For example, frame 3 and dot 1 give behind 2, so the strength is 1 − 2/11 ≈ 0.82; the dot
      // just ahead of the head (behind 10) is drawn at 1/11.
      const double strength = 1.0 - behind / static_cast<double>(kBusyFrames);
      // Dot 0 sits at −π/2, which is straight above the centre because y grows downward.
      const double angle = 2 * std::numbers::pi * dot / kBusyFrames - std::numbers::pi / 2;
      const double dx = centre + ringRadius * std::cos(angle);
      const double dy = centre + ringRadius * std::sin(angle);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kBusyFrameSize; ++x) {
          const double distance = std::hypot(x - dx, y - dy);
          // Pixels within 1.1 of a dot's centre are fully covered, and cover falls to zero at 2.1.
          const double cover = std::clamp(dotRadius + 0.5 - distance, 0.0, 1.0);
          if (cover <= 0) continue;
          std::uint32_t& pixel = pixels[y * width + frame * kBusyFrameSize + x];
          // Blending onto the current pixel means an overlap with an earlier dot builds on that
          // dot's ink.
          pixel = Blend(pixel, blue, cover * strength);
        }
      }
    }
  }
  return Picture::FromPixels(width, height, pixels);
}

}  // namespace controls
