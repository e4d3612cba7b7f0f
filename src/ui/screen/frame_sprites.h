// The frame pieces and the menu frame colours of draw_frame_box, read from the menu archive once
// per run and kept for the program's life.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

constexpr int kFrameStyles = 15;
constexpr int kFramePieces = 9;
// The nine pieces of a style.
enum FramePiece : int {
  FP_CENTRE = 0,
  FP_TOP_LEFT = 1,
  FP_TOP = 2,
  FP_TOP_RIGHT = 3,
  FP_RIGHT = 4,
  FP_BOTTOM_RIGHT = 5,
  FP_BOTTOM = 6,
  FP_BOTTOM_LEFT = 7,
  FP_LEFT = 8,
};

// Styles 0..7 from the menu archive, styles 8..14 without pieces; a null piece is not drawn.
extern const RleSprite* frameBoxPieces[kFrameStyles][kFramePieces];

// The menu frame colours: 256 bytes for bank 16 slice 13 and 512 bytes for bank 16 slices 16 and 17
// of paletteBanks, in the display's pixel format.
constexpr uint32_t kFrameColourSliceBytes = 256;
constexpr uint32_t kFrameColourPairBytes = 512;
constexpr uint32_t kFrameBoxColourBytes = kFrameColourSliceBytes + kFrameColourPairBytes;
constexpr uint32_t kFrameColourSliceBankOffset = 0x20D00;  // byte offset in paletteBanks
constexpr uint32_t kFrameColourPairBankOffset = 0x21000;
extern uint8_t frameBoxColours[kFrameBoxColourBytes];

// Reads them unless they are read already: from the menu archive that menuLib holds, else from
// "menu.dat"/"menu.key" opened for the purpose and closed again. An archive that cannot be read
// leaves every piece null.
void load_frame_box_pieces();

// Frees the pieces (back into the general heap they came from) and forgets the colours, so the next
// call reads them again.
void reset_frame_box();
