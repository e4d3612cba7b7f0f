/*
 * Draws the shared map picture in a tool window and turns clicks on it into a new view centre.
 * Painting and sizing both go through fit_minimap_picture, and painting then draws what
 * minimap_frame_image composes from the picture and the view's scroll and size globals. A click
 * writes those scroll globals and asks for repaints, so the black frame moves with the next paint.
 */
#include "editor/ui/minimap_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cstring>

#include "editor/editor_document.h"
#include "editor/minimap.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/outline_painter.h"
#include "editor/view_grid.h"

namespace {

// Becomes null by itself when the window is destroyed, so the functions that read it need no reset
// from a destructor.
QPointer<MinimapWindow> theMinimap;

constexpr int kMinimapX = 265;
constexpr int kMinimapY = 80;

}  // namespace

MinimapWindow::MinimapWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("GrimEdMiniMap");
  setWindowTitle("Map");
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  theMinimap = this;
  create_minimap_picture();
}

void MinimapWindow::paintEvent(QPaintEvent*) {
  if (!fit_minimap_picture()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, minimap_frame_image());
}

void MinimapWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit_minimap_picture();
}

void MinimapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  click_minimap(at.x(), at.y());
}

QWidget* make_minimap_window(QWidget* owner) { return new MinimapWindow(owner); }

MinimapWindow* minimap_window() { return theMinimap; }

void place_minimap_window() {
  if (!theMinimap) return;
  theMinimap->move(kMinimapX, kMinimapY);
  theMinimap->resize(editorDoc.mapWidth, editorDoc.mapHeight);
}

QImage minimap_frame_image() {
  if (!minimapPicture) return {};
  const int w = minimapPictureWidth;
  const int h = minimapPictureHeight;
  QImage image;
  // The row length w * 2 is passed because QImage otherwise expects rows padded to four bytes: 265
  // pixels take 530 bytes here, not 532. The conversion also copies the pixels, so the result no
  // longer refers to minimapPicture.
  if (minimapBits == 16) {
    image = QImage(minimapPicture.get(), w, h, w * 2, QImage::Format_RGB555).convertToFormat(QImage::Format_RGB32);
  } else {
    image = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
      std::memcpy(line, minimapPicture.get() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
      for (int x = 0; x < w; ++x) line[x] |= 0xFF000000u;  // 0x00RRGGBB, opaque
    }
  }
  QPainter painter(&image);
  // The scroll position is the view's centre: at viewScrollX 50 with 20 columns the frame starts
  // at 40.
  draw_rect_outline(painter, viewScrollX - viewColumns / 2, viewScrollY - viewRows / 2, viewColumns, viewRows,
                    QPen(Qt::black, 0));
  return image;
}

void click_minimap(int32_t x, int32_t y) {
  // Taken as a 16-bit word, x = -1 becomes 65535 and so ends on the last column, not the first.
  viewScrollX = std::min<int32_t>(static_cast<uint16_t>(x), editorDoc.mapWidth - 1);
  viewScrollY = std::min<int32_t>(static_cast<uint16_t>(y), editorDoc.mapHeight - 1);
  frameView().repaint_map_view();
  frameView().repaint_minimap();
}
