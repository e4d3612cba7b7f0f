#include "editor/ui/map_view_window.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/ui/frame_timers.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/map_view_menus.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"
#include "editor/view_grid.h"

namespace {

constexpr int kTooltipDelayMs = 1000;
constexpr int kTooltipShownMs = 5000;

QAction* run_menu(QMenu& menu, const QPoint& at) { return menu.isEmpty() ? nullptr : menu.exec(at); }

// The new centre after a scroll bar action: lines move by 1, pages and the two ends by 2, the thumb
// to its position.
int32_t scrolled(int32_t value, int action, int thumb) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return value + 1;
    case QAbstractSlider::SliderSingleStepSub: return value - 1;
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderToMaximum: return value + 2;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderToMinimum: return value - 2;
    case QAbstractSlider::SliderMove: return thumb;
    default: return value;
  }
}

}  // namespace

MapViewWindow::MapViewWindow(QWidget* parent) : QAbstractScrollArea(parent), menuRunner_(run_menu) {
  setObjectName("mapView");
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  update_scroll_ranges();
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scroll_action(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scroll_action(Qt::Vertical, action); });
  tooltipTimer_.setSingleShot(true);
  tooltipTimer_.setInterval(kTooltipDelayMs);
  connect(&tooltipTimer_, &QTimer::timeout, this, [this] { show_tooltip(); });
}

void MapViewWindow::update_scroll_ranges() {
  horizontalScrollBar()->setRange(0, std::max(editorDoc.mapWidth - 1, 0));
  verticalScrollBar()->setRange(0, std::max(editorDoc.mapHeight - 1, 0));
}

void MapViewWindow::scroll_action(Qt::Orientation orientation, int action) {
  QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  int32_t& centre = orientation == Qt::Horizontal ? viewScrollX : viewScrollY;
  const int32_t size = orientation == Qt::Horizontal ? editorDoc.mapWidth : editorDoc.mapHeight;
  centre = std::clamp(scrolled(centre, action, bar->sliderPosition()), 0, std::max(size - 1, 0));
  bar->setSliderPosition(centre);  // the slider shows the centre, not the step Qt would take
  viewport()->update();
}

void MapViewWindow::paintEvent(QPaintEvent*) {
  paint_map_view();
  QPainter painter(viewport());
  painter.drawImage(0, 0, map_view_image());
  painter.end();
  update_scroll_ranges();
  const QSignalBlocker blockX(horizontalScrollBar()), blockY(verticalScrollBar());
  horizontalScrollBar()->setValue(viewScrollX);
  verticalScrollBar()->setValue(viewScrollY);
  frameView().repaint_minimap();  // its frame follows the view
}

void MapViewWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (describe_cell_under_mouse(at.x(), at.y())) {
    QToolTip::hideText();
    tooltipTimer_.start();
  }
  viewport()->update();
}

void MapViewWindow::show_tooltip() {
  const QPoint at = viewport()->mapToGlobal(QPoint(editorFrame.viewMouseX, editorFrame.viewMouseY));
  QToolTip::showText(at, qt_text(mapViewMouse.tooltipText), viewport(), viewport()->rect(), kTooltipShownMs);
}

void MapViewWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) map_view_left_down(at.x(), at.y());
  if (event->button() == Qt::RightButton) map_view_right_down(at.x(), at.y());
  viewport()->update();
}

void MapViewWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) map_view_left_up();
  viewport()->update();
}

void MapViewWindow::contextMenuEvent(QContextMenuEvent* event) {
  show_cell_context_menu(event->globalPos());
  event->accept();
}

void MapViewWindow::show_cell_context_menu(const QPoint& screenPos) {
  int32_t col = 0, row = 0;
  if (!cell_under_mouse(col, row)) return;
  QMenu menu(this);
  for (const CellMenuItem& item : cell_menu_items(col, row)) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    menu.addAction(qt_text(item.text))->setData(item.id);
  }
  if (QAction* chosen = menuRunner_(menu, screenPos)) run_cell_menu_command(chosen->data().toInt());
  viewport()->update();
}

void MapViewWindow::wheelEvent(QWheelEvent* event) {
  scroll_by_wheel(event->angleDelta().y());  // as over the main window: by rows
  event->accept();
}

QWidget* make_map_view_window(QWidget* parent) { return new MapViewWindow(parent); }
