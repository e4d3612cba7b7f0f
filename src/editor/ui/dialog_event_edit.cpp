/*
 * Shows the event text of one cell for editing and hands the edited text back on OK. The content
 * is fetched once in the constructor and kept in content_, which accept() passes to
 * confirm_event_dialog() together with the new text. The cell is worked out before the dialog is
 * built, so later mouse movement does not change it.
 */
#include "editor/ui/dialog_event_edit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/editor_frame_state.h"
#include "editor/hooks.h"
#include "editor/ui/dialog_controls.h"
#include "editor/ui/qt_text.h"
#include "editor/view_grid.h"

EventEditDialog::EventEditDialog(EventDialogKind kind, int32_t col, int32_t row, QWidget* parent)
    : QDialog(parent), content_(open_event_dialog(kind, col, row)) {
  const bool tile = kind == EventDialogKind::TileEvent;
  setWindowTitle(qt_text(content_.title));
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(tile ? "ctl_1000" : "ctl_1163");
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setPlainText(qt_text(content_.text));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addLayout(ok_cancel_row(this));  // no auto-default: Enter in the edit makes a new line
  resize(420, tile ? 190 : 300);
}

void EventEditDialog::accept() {
  // The text is confirmed before the repaints, so that minimap and map view are drawn from the
  // state it leaves.
  confirm_event_dialog(content_, editor_text(edit_->toPlainText()));
  editorHooks.repaintMinimap();
  editorHooks.repaintMapView();
  QDialog::accept();
}

int run_event_edit_dialog(EventDialogKind kind) {
  // Copies are taken because pixel_to_cell() turns the pixel position into a cell in place.
  int32_t col = editorFrame.viewMouseX, row = editorFrame.viewMouseY;
  pixel_to_cell(col, row);  // clamped onto the map whether or not the mouse lay inside
  EventEditDialog dialog(kind, col, row, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
