// The set-up of the 2D primitives for the display's pixel format.
#pragma once

// Prepares every primitive for format 565 or 555: the green levels and span fills, the line loops
// and the fog span shader. The second argument is reserved and ignored.
void init_alpha_primitives(int format, int reserved = 0);
