// Pictures of the screen as the walks see them: 8-bit RGB, read from and written to PNG files,
// compared with a tolerance outside masked regions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace play {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows from the top

  bool empty() const { return width == 0 || height == 0; }
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  uint8_t* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  Picture crop(Rect r) const;  // the part inside the picture
};

// False with the reason in `error` when the file is missing or not an 8-bit RGB(A) PNG.
bool read_png(const std::filesystem::path& file, Picture& out, std::string& error);
bool write_png(const std::filesystem::path& file, const Picture& picture);

// How two pictures of one size differ inside `region`: a pixel differs when one of its channels
// differs by more than `channelTolerance`; pixels inside a mask are not compared.
struct Difference {
  int64_t differing = 0;
  int64_t compared = 0;
  Rect box;  // the box around the differing pixels
  double share() const { return compared ? static_cast<double>(differing) / compared : 0.0; }
};
Difference compare(const Picture& a, const Picture& b, Rect region, const std::vector<Rect>& masks,
                   int channelTolerance);

// `b` greyed, with its differing pixels in red and the masks in blue: where to look.
Picture difference_picture(const Picture& a, const Picture& b, const std::vector<Rect>& masks, int channelTolerance);

// The share of a rectangle's pixels that are black (every channel at most 8).
double black_share(const Picture& picture, Rect region);

}  // namespace play
