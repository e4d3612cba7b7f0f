/*
 * Builds plain empty widgets: an owned tool window, and a map view that fills its own background.
 */
#include "editor/ui/placeholder_windows.h"

#include <QWidget>

QWidget* make_placeholder_tool_window(ToolWindow, QWidget* owner) { return new QWidget(owner, Qt::Tool); }

QWidget* make_placeholder_map_view(QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("mapView");
  view->setAutoFillBackground(true);
  return view;
}
