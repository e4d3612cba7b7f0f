// The decision box of a campaign position: the question over one or two answers, chosen with the
// mouse, the cursor keys, Tab and Enter. A modal dialog procedure (ui/screen/modal_dialog.h) whose
// text argument is the decision record (position_code.h), checked by the interpreter before.
#pragma once

#include <cstdint>

// dialogResult 1 for the first answer, 0 for the second.
void decision_box_proc(int type, int reserved, int32_t event, void* record);

// The selected answer and the remembered left button back to their start.
void reset_decision_box();
