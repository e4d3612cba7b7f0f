/*
 * Builds the toolbar and its icons without image files: each icon is a coloured square with a
 * short mark painted at run time. build_frame_toolbar walks kToolbarEntries, makes a separator or
 * an action of each, and files the actions by command id. Pressed and enabled states are not
 * applied here, nor is any signal connected.
 */
#include "editor/ui/frame_toolbar.h"

#include <QPainter>
#include <QPixmap>

#include "editor/ui/frame_state.h"
#include "editor/ui/qt_text.h"

namespace {

// Each image: a coloured tile with a short mark, so the buttons tell apart at a glance.
struct IconFace {
  QRgb colour;
  const char* mark;
};
// Indexed by ToolbarEntry::image, so the order must match that table's 0 to 9. Marks are UTF-8,
// the last one being a U umlaut in two bytes.
constexpr IconFace kFaces[10] = {
    {0xff808080, "S"}, {0xff3c9a3c, "K"}, {0xff9a6a3c, "O"}, {0xff3c5a9a, "E"}, {0xff9a9a3c, "4"},
    {0xff7a3c9a, "B"}, {0xffb04040, "U"}, {0xff606060, "?"}, {0xff3c9a9a, "Z"}, {0xffb07a3c, "\303\234"},
};

QPixmap face_pixmap(int side, QRgb colour, const QString& mark) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(1, 1, side - 2, side - 2, QColor::fromRgba(colour));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  // 12 pixels for the 16-pixel icon, 24 for the 32-pixel one.
  font.setPixelSize(side * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, mark);
  return pixmap;
}

}  // namespace

QIcon toolbar_icon(int image) {
  if (image < 0 || image >= 10) return {};
  return QIcon(face_pixmap(16, kFaces[image].colour, QString::fromUtf8(kFaces[image].mark)));
}

QIcon editor_icon() { return QIcon(face_pixmap(32, 0xff3c7a3c, "G")); }

FrameToolbar build_frame_toolbar(QWidget* parent) {
  FrameToolbar toolbar;
  toolbar.bar = new QToolBar(parent);
  toolbar.bar->setObjectName("toolBar");
  toolbar.bar->setIconSize(QSize(16, 16));
  toolbar.bar->setMovable(false);
  for (const ToolbarEntry& entry : kToolbarEntries) {
    // Skipped before an icon is made, as separators carry image -1.
    if (entry.id == 0) {
      toolbar.bar->addSeparator();
      continue;
    }
    QAction* action = toolbar.bar->addAction(toolbar_icon(entry.image), qt_text(entry.tooltip));
    action->setToolTip(qt_text(entry.tooltip));
    action->setData(entry.id);
    action->setObjectName(QString("cmd_%1").arg(entry.id));
    action->setCheckable(entry.toggle);
    toolbar.buttons[entry.id] = action;
  }
  toolbar.brushList = new QComboBox(toolbar.bar);
  toolbar.brushList->setObjectName("pinselsizedroplist");
  toolbar.brushList->setFixedWidth(65);
  toolbar.brushList->setToolTip(qt_text("Pinselgr\366\337e"));
  // Index 0 is size 1, matching the index + 1 of select_brush_size.
  for (int size = 1; size <= 10; ++size) toolbar.brushList->addItem(QString::asprintf("%ix%i", size, size));
  toolbar.brushList->setCurrentIndex(0);
  toolbar.bar->addWidget(toolbar.brushList);
  return toolbar;
}
