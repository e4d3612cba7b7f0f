#include "ui/screen/frame_sprites.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/init_globals.h"
#include "data/ghlib.h"
#include "platform/sys/addrwin.h"
#include "render/blit/sprite_bounds.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

const RleSprite* frameBoxPieces[kFrameStyles][kFramePieces] = {};
uint8_t frameBoxColours[kFrameBoxColourBytes] = {};

namespace {

// The first archive entry of each style that has pieces; the styles after them have none.
constexpr int kStyleFirstEntry[] = {300, 309, 318, 332, 341, 350, 359, 368};
constexpr int kArchiveStyles = static_cast<int>(std::size(kStyleFirstEntry));
// Styles whose archive holds the left edge at the right edge's place and the other way round.
constexpr int kSwappedEdgeStyles[] = {5, 6, 7};

bool loaded = false;
plat::Heap* piecesHeap = nullptr;  // where the pieces were read into

// The data file offset of a colour stretch: its place in paletteBanks within the block of the
// display's pixel format.
uint64_t colour_file_offset(uint32_t bankOffset) {
  const bool is565 = (renderFlags.load() & RF_565) != 0;
  return (is565 ? kColourBlockOffset565 : kColourBlockOffset555) + bankOffset;
}

void read_colours(GHLibClass& lib) {
  lib.read_data(colour_file_offset(kFrameColourSliceBankOffset), frameBoxColours, kFrameColourSliceBytes);
  lib.read_data(colour_file_offset(kFrameColourPairBankOffset), frameBoxColours + kFrameColourSliceBytes,
                kFrameColourPairBytes);
}

// One piece read into the general heap, or null when the entry is missing or its sprite reaches
// past the entry (the drawers trust each row's length).
const RleSprite* read_piece(GHLibClass& lib, int entry) {
  KeyEntry key{};
  if (!lib.lookup_key(entry, &key)) return nullptr;
  uint8_t* payload = lib.read_entry(entry, generalHeap, nullptr);
  if (!payload) return nullptr;
  const RleSprite* sprite = as_sprite(payload);
  if (key.length >= kRleSpriteHeaderBytes && sprite_within(sprite, static_cast<size_t>(key.length))) return sprite;
  plat::heap_free(generalHeap, payload - kLibHeadSize);
  return nullptr;
}

void read_pieces(GHLibClass& lib) {
  piecesHeap = generalHeap;
  for (int style = 0; style < kArchiveStyles; ++style) {
    for (int p = 0; p < kFramePieces; ++p) frameBoxPieces[style][p] = read_piece(lib, kStyleFirstEntry[style] + p);
  }
  for (int style : kSwappedEdgeStyles) std::swap(frameBoxPieces[style][FP_RIGHT], frameBoxPieces[style][FP_LEFT]);
}

}  // namespace

void load_frame_box_pieces() {
  if (loaded) return;
  for (auto& style : frameBoxPieces) std::fill(std::begin(style), std::end(style), nullptr);
  // A library another reader holds (mapped or not) is used and left open; one opened here is
  // closed again.
  const bool openedHere = menuLib == nullptr;
  GHLibClass* lib = openedHere ? open_lib(&menuLib, "menu.dat", "menu.key", 0) : menuLib;
  if (lib) {
    read_colours(*lib);
    read_pieces(*lib);
  }
  if (openedHere) close_lib(&menuLib);
  loaded = true;
}

void reset_frame_box() {
  for (auto& style : frameBoxPieces) {
    for (const RleSprite*& piece : style) {
      // Pieces of a heap that is no longer the general heap went with it.
      if (piece && piecesHeap && piecesHeap == generalHeap) {
        plat::heap_free(piecesHeap, const_cast<uint8_t*>(sprite_bytes(piece)) - kLibHeadSize);
      }
      piece = nullptr;
    }
  }
  std::memset(frameBoxColours, 0, sizeof frameBoxColours);
  piecesHeap = nullptr;
  loaded = false;
}
