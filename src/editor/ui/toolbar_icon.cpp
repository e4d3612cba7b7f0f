#include "editor/ui/toolbar_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon toolbar_mark_icon(const char* mark) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(1, 1, 14, 14, QColor(0x50, 0x70, 0x90));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(mark));
  return QIcon(pixmap);
}
