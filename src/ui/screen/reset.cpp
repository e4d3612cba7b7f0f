/*
 * Calls each owning module's own reset, then zeroes the dialog result, a plain global, directly.
 */
#include "ui/screen/reset.h"

#include "ui/screen/file_chooser.h"
#include "ui/screen/frame_sprites.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"
#include "ui/screen/wrapped_text.h"

void reset_screen_state() {
  reset_frame_box();
  reset_book_links();
  reset_message_boxes();
  reset_file_chooser();
  dialogResult = 0;
}
