// The message ticker in the battle frame: a framed box a line in the lower left corner, the stack
// growing upwards from y 760 with the line of the highest index lowest, or only the pause box while
// the player has paused the battle. The texts are drawn with the first texture font.
#pragma once

void draw_message_ticker();
