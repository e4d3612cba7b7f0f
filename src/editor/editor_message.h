// The editor's one message box: captioned "GrimEd", shown through editorHooks.messageBox.
#pragma once

#include <cstdint>
#include <string>

extern const char* const kEditorCaption;  // "GrimEd"

// Shows the text with the box flags of platform/sys/dialog.h (buttons, icon); returns the answer.
int editor_message(const std::string& text, uint32_t flags);
