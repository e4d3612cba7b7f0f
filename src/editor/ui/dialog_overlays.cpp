/*
 * Edits the overlays of one cell in a copy, list_, taken in the constructor. Each edit changes the
 * copy and then calls show_list(), which rebuilds the lines, renders the preview and requests a
 * repaint; paintEvent() only draws the shared dialogPreview buffer. The cell is written in store()
 * alone, so closing the dialog any other way drops the edits.
 */
#include "editor/ui/dialog_overlays.h"

#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "editor/dialog_preview.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/qt_text.h"

namespace {

QPushButton* button(QWidget* owner, int id, const char* text, const QRect& place) {
  auto* b = new QPushButton(qt_text(text), owner);
  b->setObjectName(QStringLiteral("ctl_%1").arg(id));
  // Keeps Enter on OK, the default button, even while another button has the focus.
  b->setAutoDefault(false);
  b->setGeometry(place);
  return b;
}

}  // namespace

OverlaysDialog::OverlaysDialog(int32_t col, int32_t row, QWidget* parent)
    : QDialog(parent), col_(col), row_(row), list_(cell_overlays(col, row)) {
  setWindowTitle(qt_text("\334berg\344nge bearbeiten"));
  setFixedSize(260, 290);

  lines_ = new QListWidget(this);
  lines_->setObjectName(QStringLiteral("ctl_1049"));
  lines_->setGeometry(12, 12, 130, 120);
  auto* group = new QGroupBox(qt_text("Vorschau"), this);
  // The black band is painted on the dialog itself, beneath this box. It spans x 22 to 237 and y
  // 150 to 239, inside the box's 12 to 247 and 136 to 247.
  group->setGeometry(12, 136, 236, 112);
  group->lower();
  QPushButton* remove = button(this, 3, "L\366schen", {152, 12, 96, 24});
  QPushButton* order = button(this, 4, "Reihenfolge", {152, 42, 96, 24});
  QPushButton* restoreButton = button(this, 5, "Wiederherstellen", {152, 72, 96, 24});
  QPushButton* ok = button(this, 1, "OK", {12, 256, 110, 26});
  QPushButton* cancel = button(this, 2, "Abbrechen", {138, 256, 110, 26});
  ok->setDefault(true);

  connect(remove, &QPushButton::clicked, this, &OverlaysDialog::delete_selected);
  connect(order, &QPushButton::clicked, this, &OverlaysDialog::rotate);
  connect(restoreButton, &QPushButton::clicked, this, &OverlaysDialog::restore);
  connect(ok, &QPushButton::clicked, this, &OverlaysDialog::store);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  show_list();
}

void OverlaysDialog::delete_selected() {
  delete_overlay(list_, lines_->currentRow());
  show_list();
}

void OverlaysDialog::rotate() {
  rotate_overlays(list_);
  show_list();
}

void OverlaysDialog::restore() {
  list_ = cell_overlays(col_, row_);
  show_list();
}

void OverlaysDialog::store() {
  store_cell_overlays(col_, row_, list_);
  accept();
}

void OverlaysDialog::show_list() {
  lines_->clear();
  // The number is the position in the copy, so the lines are renumbered after a deletion, and row
  // i is the index delete_overlay() gets.
  for (int32_t i = 0; i < list_.count; ++i) lines_->addItem(QStringLiteral("\u00dcbergang %1").arg(i));
  if (list_.count > 0) lines_->setCurrentRow(0);
  render_overlay_preview(col_, row_, list_);
  update();
}

void OverlaysDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(kOverlayBandRect, Qt::black);
  if (!dialogPreview) return;
  // QImage uses the buffer in place without copying it. Rows are packed 16-bit pixels, so the
  // stride is given explicitly: 42 pixels make 84 bytes. Without it QImage would expect rows
  // padded to four bytes.
  const QImage picture(reinterpret_cast<const uchar*>(dialogPreview.get()), dialogPreviewWidth, dialogPreviewHeight,
                       2 * dialogPreviewWidth, QImage::Format_RGB555);
  painter.drawImage(kOverlayPreviewRect.topLeft(), picture);
}

int run_overlays_dialog() {
  int32_t col = 0, row = 0;
  if (!cell_under_mouse(col, row)) return 0;
  OverlaysDialog dialog(col, row, dynamic_cast<MainFrame*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
