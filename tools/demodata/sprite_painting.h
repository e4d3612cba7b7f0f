// Pictures into run-length sprites: the colours of each bank of an archive's colour block are
// collected as the pictures are encoded (up to 128 a bank, the nearest one when a bank is full), and
// each pixel becomes a run of the encoding the default drawer reads: opaque pixels literal runs of
// selector 15 (slice 15), partly covered ones literal runs of selector a - 1 for coverage a (slice
// a - 1 holds the bank's colours at a sixteenths, the drawer keeps 16 - a sixteenths of the ground),
// shadow pixels fill runs of selector 55 (half the ground), empty pixels skip runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "demodata/canvas.h"

namespace demodata {

constexpr int kBankColours = 128;
constexpr uint8_t kOpaqueSelector = 15;
constexpr uint8_t kShadowSelector = 55;

class BankSet {
 public:
  explicit BankSet(int archive) : archive_(archive) {}
  // The colour byte (2 x its index) of the bank colour nearest to c, adding c while the bank has room.
  uint8_t colour_byte(int bank, Rgb c);
  const std::vector<Rgb>& colours(int bank) const { return banks_[static_cast<size_t>(bank & 127)]; }
  // The archive's colour block: the generated test block, every bank that holds colours replaced.
  std::vector<uint8_t> block() const;

 private:
  int archive_;
  std::array<std::vector<Rgb>, 128> banks_;
};

// The 16-bit colour of c at `sixteenths` of its strength.
uint16_t pixel565(Rgb c, int sixteenths = 16);
uint16_t pixel555(Rgb c, int sixteenths = 16);

// The picture as a sprite of `bank`, its hot spot at (hotX, hotY).
std::vector<uint8_t> encode_sprite(const Canvas& picture, int hotX, int hotY, int bank, BankSet& banks);

}  // namespace demodata
