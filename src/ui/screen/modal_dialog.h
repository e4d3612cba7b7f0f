// Modal dialogs over whatever screen is showing: the runner freezes the picture, marks the interface
// busy (uiFlags UF_MODAL_DIALOG) and hands every input event to a dialog procedure, which draws the
// dialog over the frozen picture and clears the bit to end it. The answer comes back in
// dialogResult. Runs on the timer thread only; a procedure may run another dialog inside its own.
#pragma once

#include <cstdint>

// Call types of a dialog procedure.
enum : int {
  DIALOG_EVENT = 0,  // one input event (inputEvent's code, a negative system command included)
  DIALOG_OPEN = 1,   // the dialog opens (event 0)
};

// proc(call type, 0, event, text): the text is the caller's pointer, handed on unchanged (a
// message, a title, a file name or a record, as each procedure defines).
using ModalDialogProc = void (*)(int type, int reserved, int32_t event, void* text);

// The answer of the last dialog: each procedure sets it to 0 when it opens and to its answer before
// it ends. It stays until the next dialog opens.
extern int32_t dialogResult;

// Runs the dialog to its end; a null proc does nothing. A stop request for the timer thread ends it
// unanswered (dialogResult as the procedure left it when it opened). A caller holding the back buffer locked
// unlocks it first, and one that goes on drawing locks it again and points the render target at the
// new lock.
void run_modal_dialog(ModalDialogProc proc, void* text);
