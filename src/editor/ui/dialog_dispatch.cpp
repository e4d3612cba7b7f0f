#include "editor/ui/dialog_dispatch.h"

int run_editor_dialog(int32_t dialog) {
  switch (dialog) {
    default: return 0;
  }
}
