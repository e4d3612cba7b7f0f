// The client window of the palettes and of the adjacent windows: the palette strip (or, in single
// view, the current item alone at natural size) painted into a black memory picture with scaling
// that drops pixels (no blending), the centre item framed in red, and a horizontal scroll bar below
// it. A click moves the position by the click rule, the scroll bar by the scroll rule; both repaint.
// What the strip shows, and what happens after a paint or a click, comes from a StripSource. With an
// animation period, a timer repaints while the source animates.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "editor/palette_strip.h"

class QPainter;
class QScrollBar;

class StripSource {
 public:
  virtual ~StripSource() = default;
  virtual int32_t strip_count() const = 0;
  virtual int32_t strip_position() const = 0;
  virtual void set_strip_position(int32_t position) = 0;
  virtual bool strip_single_view() const { return false; }
  // Composes item k (0 .. count - 1) into `picture`.
  virtual void compose_item(int32_t k, PalettePicture& picture) = 0;
  virtual void strip_paint_begins() {}
  virtual void strip_painted() {}
  // A click has set the position.
  virtual void strip_clicked() {}
  virtual bool strip_animating() const { return false; }
};

class PaletteClient : public QWidget {
  Q_OBJECT

 public:
  PaletteClient(StripSource& source, QWidget* parent, int animationMs = 0);

  QScrollBar* scroll_bar() const { return scrollBar_; }
  // The strip's size: the client above its scroll bar.
  QSize strip_size() const;
  // A view of fewer than 2 items disables the bar; else its range is 0 .. count - 1; the thumb at
  // the position.
  void update_scroll_bar();
  QTimer& animation_timer() { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void scroll_action(int action);

  StripSource& source_;
  QScrollBar* scrollBar_;
  QTimer timer_;
  PalettePicture picture_;
};

// Paints a composed picture stretched into `rect` of a 5-5-5 image, dropping pixels.
void draw_palette_picture(QPainter& painter, const PalettePicture& picture, const PlacedRect& rect);
