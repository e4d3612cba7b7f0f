/*
 * Stores three texts and paints them itself, each in a frame within its part_rect.
 */
#include "editor/ui/frame_status_bar.h"

#include <QPainter>
#include <QStyle>

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName("statusBar");
  setSizeGripEnabled(true);
}

void FrameStatusBar::set_part(int part, const QString& text) {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return;
  parts_[static_cast<size_t>(part)] = text;
  update();
}

QString FrameStatusBar::part(int part) const {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return {};
  return parts_[static_cast<size_t>(part)];
}

// With a width of 1000 the third part runs from 800 to 1000; with 640 its width would be negative
// and is cut to 0. Numbers below 0 count as the first part, those above 2 as the third.
QRect FrameStatusBar::part_rect(int part) const {
  const int left = part <= 0 ? 0 : kPartRightEdges[static_cast<size_t>(std::min(part, 2) - 1)];
  const int right = part >= 2 ? width() : kPartRightEdges[static_cast<size_t>(std::max(part, 0))];
  return QRect(left, 0, std::max(right - left, 0), height());
}

// QStatusBar's own painting is not called, so text given to showMessage does not appear.
void FrameStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int part = 0; part < static_cast<int>(parts_.size()); ++part) {
    const QRect box = part_rect(part).adjusted(1, 1, -2, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, parts_[static_cast<size_t>(part)]);
  }
}
