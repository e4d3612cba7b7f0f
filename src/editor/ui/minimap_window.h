// The minimap window "Map": minimapPicture one pixel a cell, with the part of the map that the map
// view shows framed in black; a left click centres the map view on the clicked cell. The picture
// follows the map's padded size as the window is sized or painted; while it cannot be had the window
// paints nothing. Its keys reach the main frame through the editor's key filter (a tool window).
#pragma once

#include <QImage>
#include <QWidget>

class MinimapWindow : public QWidget {
  Q_OBJECT

 public:
  // Makes the picture (mode "Normal") and becomes the minimap of minimap_window().
  explicit MinimapWindow(QWidget* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// The factory of the minimap tool window.
QWidget* make_minimap_window(QWidget* owner);
// The minimap window; null while none exists.
MinimapWindow* minimap_window();
// Moves the minimap to (265, 80) with a client area of one pixel a map cell.
void place_minimap_window();

// What the window shows: the picture of padded size at minimapBits, with the view's frame. A null
// image when there is no picture.
QImage minimap_frame_image();
// A click at client pixel (x, y), each taken as an unsigned 16-bit word: the view's centre moves to
// that cell, kept on the map, and the map view is repainted.
void click_minimap(int32_t x, int32_t y);
