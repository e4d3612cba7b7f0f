// What the multiplayer setup calls that tests replace: the modal dialogs, the Shift key, whether a
// campaign runs and the making of the transport. The defaults are the game's own.
#pragma once

#include "ui/screen/modal_dialog.h"

class CSocketComm;

struct SetupCalls {
  // run_modal_dialog (the answer in dialogResult).
  void (*runDialog)(ModalDialogProc proc, void* argument);
  bool (*shiftHeld)();
  bool (*campaignActive)();  // CCampaign::IsActive
  // A new transport listening on TCP 2111 + portOffset with the session's callbacks; null when it
  // could not be made.
  CSocketComm* (*makeComm)(int portOffset);
};
extern SetupCalls setupCalls;

void reset_setup_calls();

// The game's message box with `text`, and its confirmation box: true for "OK".
void show_setup_message(const char* text);
bool confirm_setup_question(const char* text);
