/*
 * Sends every message through the installed hook under one fixed caption.
 */
#include "editor/editor_message.h"

#include "editor/hooks.h"

const char* const kEditorCaption = "GrimEd";

int editor_message(const std::string& text, uint32_t flags) {
  return editorHooks.messageBox(text, kEditorCaption, flags);
}
