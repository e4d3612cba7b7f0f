// The windows that stand in until their own parts are built: an empty tool window owned by the main
// window, and an empty map view. They are the defaults of editorUiHooks' window factories.
#pragma once

#include "editor/ui/window_types.h"

class QWidget;

QWidget* make_placeholder_tool_window(ToolWindow which, QWidget* owner);
QWidget* make_placeholder_map_view(QWidget* parent);
