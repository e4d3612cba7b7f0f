/*
 * Encodes painted canvases as sprites and gathers the colours they use. encode_sprite() cuts a row
 * into runs of equal selector and asks the BankSet for the colour byte of each literal pixel,
 * which may add a colour to the bank. The BankSet is therefore shared state: sprites of one
 * archive should go through the same one, and block() must be called after the last of them,
 * because it writes out the colours known at that moment.
 */
#include "demodata/sprite_painting.h"

#include <algorithm>

#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"
#include "testdata/sprite_encoder.h"

namespace demodata {

namespace {

constexpr int kSlices = 32;
constexpr int kSliceColours = 128;

// Weighted squares with green counting most. The result is 0 only for equal colours, which
// colour_byte() relies on to detect an exact match.
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Channels rounded to 16 levels, so that the shades of a bank's pictures fit its 128 colours.
uint8_t level(uint8_t v) { return static_cast<uint8_t>(std::min(255, (v + 8) & 0x1F0)); }
// A channel of 247 becomes 240, while 248 rounds up to 256 and is capped at 255, so full white
// survives.
Rgb reduced(Rgb c) { return {level(c.r), level(c.g), level(c.b)}; }

void put_le16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v & 0xff);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

constexpr uint8_t kEmpty = 0xFF;

// The selector of one pixel, or kEmpty.
uint8_t selector_of(const Paint& p) {
  // Shadow is tested first, so a shadow pixel stays one whatever its coverage.
  if (p.shadow) return kShadowSelector;
  if (p.alpha == 0) return kEmpty;
  return static_cast<uint8_t>(std::min(16, static_cast<int>(p.alpha)) - 1);
}

}  // namespace

uint8_t BankSet::colour_byte(int bank, Rgb c) {
  std::vector<Rgb>& colours = banks_[static_cast<size_t>(bank & 127)];
  c = reduced(c);
  size_t best = 0;
  int bestDistance = -1;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int d = distance(colours[i], c);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // An empty bank leaves bestDistance at -1, which counts as no match, so its first colour is
  // added. A full bank falls through to the nearest colour.
  if (bestDistance != 0 && colours.size() < kBankColours) {
    colours.push_back(c);
    best = colours.size() - 1;
  }
  return static_cast<uint8_t>(2 * best);
}

uint16_t pixel565(Rgb c, int sixteenths) {
  const auto part = [sixteenths](int v, int bits) { return (v * sixteenths / 16) >> (8 - bits); };
  return static_cast<uint16_t>(part(c.r, 5) << 11 | part(c.g, 6) << 5 | part(c.b, 5));
}

uint16_t pixel555(Rgb c, int sixteenths) {
  const auto part = [sixteenths](int v) { return (v * sixteenths / 16) >> 3; };
  return static_cast<uint16_t>(part(c.r) << 10 | part(c.g) << 5 | part(c.b));
}

std::vector<uint8_t> BankSet::block() const {
  std::vector<uint8_t> out = testdata::dataset::colour_block(archive_);
  for (size_t bank = 0; bank < banks_.size(); ++bank) {
    if (banks_[bank].empty()) continue;
    for (int slice = 0; slice < kSlices; ++slice) {
      // Slices 0..14 hold the colours at slice + 1 sixteenths for the translucent runs.
      const int strength = slice < 15 ? slice + 1 : 16;
      for (int i = 0; i < kSliceColours; ++i) {
        const Rgb c = i < static_cast<int>(banks_[bank].size()) ? banks_[bank][static_cast<size_t>(i)] : Rgb{};
        // A slice takes 256 bytes, 128 colours of two bytes, so the offset 2 * i equals the byte
        // that colour_byte() returned. The 5-5-5 copy lies one whole colour block further on.
        const size_t at = bank * testdata::fmt::kColourBankBytes + static_cast<size_t>(slice) * 256 + 2 * i;
        put_le16(out, at, pixel565(c, strength));
        put_le16(out, testdata::fmt::kColourBlockBytes + at, pixel555(c, strength));
      }
    }
  }
  return out;
}

std::vector<uint8_t> encode_sprite(const Canvas& picture, int hotX, int hotY, int bank, BankSet& banks) {
  testdata::SpriteBuilder b(picture.width(), picture.height(), hotX, hotY, bank & 127, 0);
  for (int y = 0; y < picture.height(); ++y) {
    b.row();
    int x = 0;
    while (x < picture.width()) {
      const uint8_t selector = selector_of(picture.at(x, y));
      int end = x + 1;
      while (end < picture.width() && end - x < testdata::kMaxRunPixels && selector_of(picture.at(end, y)) == selector)
        ++end;
      if (selector == kEmpty) {
        b.skip(end - x);
      } else if (selector == kShadowSelector) {
        b.fill(end - x, 0, kShadowSelector);
      } else {
        std::vector<uint8_t> bytes;
        // Partly covered pixels store their full colour too; the selector picks the slice that
        // holds it dimmed.
        for (int i = x; i < end; ++i) bytes.push_back(banks.colour_byte(bank, picture.at(i, y).colour));
        b.literal(selector, bytes);
      }
      x = end;
    }
  }
  return b.bytes();
}

}  // namespace demodata
