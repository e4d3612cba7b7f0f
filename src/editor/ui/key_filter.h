// Every key of every editor window reaches the one key handler (editor_keys.h): an application
// event filter takes the key presses and releases meant for the main window or a tool window it
// owns, maps Qt's key to the editor's key code and hands it on. Dialogs and menus keep their keys,
// and so do keys the editor has no code for.
#pragma once

#include <cstdint>

class QWidget;

// The editor's key code of a Qt::Key; kKeyNone when there is none.
int32_t editor_key_code(int qtKey);
// Installs the filter on the application (once) for the keys of this main window and its tool
// windows.
void install_editor_key_filter(QWidget* mainWindow);
