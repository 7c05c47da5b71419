#include "pixel_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace controls {
namespace {

// One target pixel along an axis: the source pixels it covers and how much of each.
struct Span {
  int first = 0;
  std::vector<double> weights;  // sum to 1
};

std::vector<Span> Spans(int from, int to) {
  // In units of 1 / (from * to) of the axis a source pixel is `to` units long and a
  // target pixel `from`: the overlaps are whole numbers, so a pixel split in halves
  // gets exact halves.
  std::vector<Span> spans(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const long long begin = static_cast<long long>(i) * from;
    const long long end = begin + from;
    Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(begin / to);
    for (long long s = span.first; s * to < end && s < from; ++s) {
      const long long cover = std::min(end, (s + 1) * to) - std::max(begin, s * to);
      span.weights.push_back(static_cast<double>(cover) / static_cast<double>(from));
    }
  }
  return spans;
}

}  // namespace

std::vector<std::uint32_t> ScalePixels(const std::vector<std::uint32_t>& pixels, int width, int height,
                                       int toWidth, int toHeight) {
  if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return {};
  }
  const std::vector<Span> across = Spans(width, toWidth);
  const std::vector<Span> down = Spans(height, toHeight);
  // Rows first, into three channels of doubles; then columns.
  const size_t rowLength = static_cast<size_t>(toWidth) * 3;
  std::vector<double> rows(static_cast<size_t>(height) * rowLength, 0.0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* source = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    double* target = rows.data() + static_cast<size_t>(y) * rowLength;
    for (int x = 0; x < toWidth; ++x) {
      const Span& span = across[static_cast<size_t>(x)];
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const std::uint32_t pixel = source[static_cast<size_t>(span.first) + k];
        for (int c = 0; c < 3; ++c) target[x * 3 + c] += span.weights[k] * ((pixel >> (16 - 8 * c)) & 0xFF);
      }
    }
  }
  std::vector<std::uint32_t> out(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight));
  for (int y = 0; y < toHeight; ++y) {
    const Span& span = down[static_cast<size_t>(y)];
    for (int x = 0; x < toWidth; ++x) {
      double sum[3] = {0, 0, 0};
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const double* row = rows.data() + (static_cast<size_t>(span.first) + k) * rowLength;
        for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * row[x * 3 + c];
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < 3; ++c) {
        const auto channel = static_cast<std::uint32_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        pixel |= channel << (16 - 8 * c);
      }
      out[static_cast<size_t>(y) * static_cast<size_t>(toWidth) + static_cast<size_t>(x)] = pixel;
    }
  }
  return out;
}

}  // namespace controls
