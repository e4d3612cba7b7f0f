// The map view inside the main window: a scroll area whose picture is the renderer's viewBuffer,
// shown as a 5-5-5 QImage over the buffer itself, with the text overlays, the hex outlines of the
// selection and of a dragged selection rectangle, and the rulers of column and row numbers painted
// into it. Its scroll bars move the view's centre cell (viewScrollX, viewScrollY); the mouse goes to
// map_view_mouse.h, whose texts the tooltip shows 1000 ms after the mouse reached a new cell, for
// 5000 ms; the context menu offers the commands of the cell under the mouse (map_view_menus.h). It
// takes no keys (they go on to the main window), and its wheel scrolls by rows as the main
// window's does.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;

class MapViewWindow : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Runs a popup menu at a screen position; the chosen action or null.
  using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

  explicit MapViewWindow(QWidget* parent);

  // The scroll ranges: columns 0..mapWidth - 1 and rows 0..mapHeight - 1.
  void update_scroll_ranges();
  // Builds the menu of the cell under the mouse, runs it and carries out the chosen command; off the
  // map nothing happens.
  void show_cell_context_menu(const QPoint& screenPos);
  void set_menu_runner(MenuRunner runner) { menuRunner_ = std::move(runner); }
  QTimer& tooltip_timer() { return tooltipTimer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void scroll_action(Qt::Orientation orientation, int action);
  void show_tooltip();

  QTimer tooltipTimer_;
  MenuRunner menuRunner_;
};

// The view's picture over viewBuffer itself (no copy); painting into it paints into the buffer.
QImage map_view_image();
// Renders the view's picture: the map renderer's cells, then overlays, outlines and rulers.
void paint_map_view();

// The factory behind editorUiHooks.makeMapView.
QWidget* make_map_view_window(QWidget* parent);
