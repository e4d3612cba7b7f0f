// The frame warm-up: draws every frame of every bound animation once, so that the sprites of a
// level are paged in before the battle starts. Offered to the level loader; nothing calls it yet.
#pragma once

// Clears the load-screen bit of controlFlags, locks the back surface (asking again every
// millisecond while it is busy), and draws at (512, 384) each sprite of the frame tables of every
// figure of troops 0..799 with the default sprite drawers; frame grids by table kind: 2: 6 x 1,
// 3: 6 x 2, 4: 6 x 3, 5: 6 x 6, 11: 6 x 12, 13: 12 x 6, 14: 12 x 12. Only sprites whose entry tag
// begins with 'G' are drawn. Nothing is drawn when the surface cannot be locked.
void warm_figure_frames();
