/*
 * Fills the table of replaceable calls with the game's own functions and shows setup messages and
 * questions through it, so a replaced `runDialog` also catches those.
 */
#include "net/setup_calls.h"

#include <cstdio>

#include "campaign/campaign.h"
#include "net/gamecom_receive.h"
#include "net/session_control.h"
#include "net/socketcomm.h"
#include "platform/window/input.h"
#include "ui/screen/message_boxes.h"

namespace {

CSocketComm* make_session_comm(int portOffset) {
  auto* comm = new CSocketComm(portOffset, gamecom_receive, on_gamecom_connect, on_gamecom_error);
  // The caller owns the returned transport; one that did not become ready is deleted here.
  if (comm->status() & kCommReady) return comm;
  delete comm;
  return nullptr;
}

constexpr SetupCalls kGameCalls{
    .runDialog = run_modal_dialog,
    .shiftHeld = [] { return (plat::GetAsyncKeyState(plat::VK_SHIFT) & 0x8000) != 0; },
    .campaignActive = [] { return campaign.IsActive(); },
    .makeComm = make_session_comm,
};

// The dialog procedures take a writable text; the messages are copied into one first.
void run_with_text(ModalDialogProc proc, const char* text) {
  // Text beyond 255 characters is cut, and the next message overwrites the buffer.
  static char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s", text);
  setupCalls.runDialog(proc, buffer);
}

}  // namespace

SetupCalls setupCalls = kGameCalls;

void reset_setup_calls() { setupCalls = kGameCalls; }

void show_setup_message(const char* text) { run_with_text(message_box_proc, text); }

bool confirm_setup_question(const char* text) {
  // Cleared first, so a dialog that sets no answer counts as a refusal.
  dialogResult = 0;
  run_with_text(confirm_box_proc, text);
  return dialogResult != 0;
}
