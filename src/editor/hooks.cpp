#include "editor/hooks.h"

#include "platform/sys/dialog.h"

namespace {

bool cancel_file_dialog(const FileDialogRequest&, std::string&) { return false; }

constexpr EditorHooks kDefaults{plat::MessageBox, cancel_file_dialog};

}  // namespace

EditorHooks editorHooks = kDefaults;

void reset_editor_hooks() { editorHooks = kDefaults; }
