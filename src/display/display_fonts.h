// The fonts of the display mode: "Arial" and the game's own face, each at 8, 12, 16, 20 and 10
// points. The game font file "fnt133.ttf" is added from the data folders when it is there.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"

constexpr int kFontCount = 15;
extern plat::gdi::HFONT fonts[kFontCount];
inline constexpr const char* kGameFontFile = "fnt133.ttf";
inline constexpr const char* kGameFontFace = "Grimhold Font Reg";

// Deletes the old fonts, then creates the table with the vertical resolution of the surface's device
// context. Without a device context no font is created; without the font file fonts 5-9 stay null.
void create_display_fonts(plat::dd::Surface* surface);
// Deletes the 15 fonts (each set to null).
void delete_display_fonts();
// Removes the game font file again when it was added.
void remove_game_font();
