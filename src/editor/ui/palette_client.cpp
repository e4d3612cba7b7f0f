/*
 * Draws a horizontal strip of composed pictures and turns clicks and scroll bar actions into a new
 * current position. The widget holds no position itself: it reads it from the StripSource, writes
 * the result back there and calls update(), so the next paint shows it. A paint keeps a fixed
 * order: strip_paint_begins, compose_item for the visible items, the copy to the screen,
 * strip_painted. The items share one picture buffer, so an item must be drawn before the next is
 * composed.
 */
#include "editor/ui/palette_client.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

void draw_palette_picture(QPainter& painter, const PalettePicture& picture, const PlacedRect& rect) {
  if (picture.width <= 0 || picture.height <= 0 || rect.width <= 0 || rect.height <= 0) return;
  // The image uses the picture's pixels in place, without a copy. The row length is passed because
  // QImage otherwise expects rows padded to 4 bytes: at width 33 the rows here have 66 bytes, not
  // 68.
  const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                     2 * picture.width, QImage::Format_RGB555);
  painter.drawImage(QRect(rect.x, rect.y, rect.width, rect.height), image);
}

PaletteClient::PaletteClient(StripSource& source, QWidget* parent, int animationMs)
    : QWidget(parent), source_(source), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &PaletteClient::scroll_action);
  update_scroll_bar();
  if (animationMs > 0) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (source_.strip_animating()) update();
    });
    timer_.start(animationMs);
  }
}

QSize PaletteClient::strip_size() const { return QSize(width(), std::max(height() - scrollBar_->height(), 0)); }

void PaletteClient::update_scroll_bar() {
  const int32_t count = source_.strip_count();
  scrollBar_->setEnabled(count >= 2);
  scrollBar_->setRange(0, std::max(count - 1, 0));
  // setValue does not send actionTriggered, so following the source here does not come back
  // through scroll_action.
  scrollBar_->setValue(source_.strip_position());
}

void PaletteClient::resizeEvent(QResizeEvent*) {
  const int bar = scrollBar_->sizeHint().height();
  scrollBar_->setGeometry(0, height() - bar, width(), bar);
}

void PaletteClient::paintEvent(QPaintEvent*) {
  const QSize size = strip_size();
  const int32_t cw = size.width(), ch = size.height();
  source_.strip_paint_begins();
  // A QImage of size zero is null and cannot be painted on, hence at least 1 x 1.
  QImage canvas(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB555);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const int32_t count = source_.strip_count(), position = source_.strip_position();
  if (source_.strip_single_view()) {
    if (position >= 0 && position < count) {
      source_.compose_item(position, picture_);
      draw_palette_picture(painter, picture_, place_single(cw, ch, picture_.width, picture_.height));
    }
  } else {
    const StripLayout layout = strip_layout(cw, ch);
    for (int32_t slot = 0; slot < layout.slotCount; ++slot) {
      const int32_t k = strip_item(layout, slot, position, count);
      if (k < 0) continue;
      source_.compose_item(k, picture_);
      const PlacedRect rect = place_in_strip(layout, slot, ch, picture_.width, picture_.height);
      draw_palette_picture(painter, picture_, rect);
      if (slot != layout.centre) continue;
      painter.setPen(QPen(Qt::red, 0));
      // The one-pixel outline reaches one pixel beyond the given size, hence the - 1: a rect 40
      // wide at x 10 is framed on columns 10 to 49.
      painter.drawRect(rect.x, rect.y, rect.width - 1, rect.height - 1);
    }
  }
  painter.end();
  QPainter(this).drawImage(0, 0, canvas);
  source_.strip_painted();
}

void PaletteClient::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || source_.strip_single_view()) return;
  const QSize size = strip_size();
  source_.set_strip_position(strip_click(source_.strip_position(), source_.strip_count(),
                                         static_cast<int32_t>(event->position().x()), size.width(), size.height()));
  // Called after the position is stored, so the source already sees the new one.
  source_.strip_clicked();
  update();
}

void PaletteClient::scroll_action(int action) {
  int32_t code = kScrollEnd;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = kScrollLineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: code = kScrollLineOn; break;
    case QAbstractSlider::SliderPageStepSub: code = kScrollPageBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = kScrollPageOn; break;
    case QAbstractSlider::SliderToMinimum: code = kScrollToFirst; break;
    case QAbstractSlider::SliderToMaximum: code = kScrollToLast; break;
    case QAbstractSlider::SliderMove: code = kScrollThumbTrack; break;
    default: return;
  }
  // actionTriggered arrives when sliderPosition holds Qt's proposal but the value is not yet set,
  // so the setSliderPosition below replaces Qt's own step by the scroll rule's result.
  const int32_t position =
      strip_scroll(source_.strip_position(), source_.strip_count(), code, scrollBar_->sliderPosition());
  source_.set_strip_position(position);
  scrollBar_->setSliderPosition(position);
  update();
}
