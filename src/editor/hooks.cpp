#include "editor/hooks.h"

#include "platform/sys/dialog.h"

namespace {

bool cancel_file_dialog(const FileDialogRequest&, std::string&) { return false; }
void no_minimap_update(int32_t, int32_t) {}

constexpr EditorHooks kDefaults{plat::MessageBox, cancel_file_dialog, no_minimap_update};

}  // namespace

EditorHooks editorHooks = kDefaults;

void reset_editor_hooks() { editorHooks = kDefaults; }
