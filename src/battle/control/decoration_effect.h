// Kind 59: a decoration of the level that loops its animation. Fields: x, y the picture anchor;
// step the animation phase 0..100; arcA the level object's graphic id. Decorations never end.
#pragma once

constexpr int kEffectDecoration = 59;

// The decoration of a level object at the cell; nothing without a free slot. The first argument
// is not used. The slot or -1.
int start_decoration_loop(int unused, int col, int row, int graphicId);
void tick_decoration_loop(int ticks, int passCount, int slot);
