/*
 * Changes the size of the level from four typed borders. The fields open with the borders of the
 * present map, and accept() passes the typed ones to resize_level(). Only when that succeeds do
 * the scroll ranges, the minimap and the map view follow, and the dialog closes.
 */
#include "editor/ui/dialog_level_size.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialog_level_size.h"
#include "editor/editor_document.h"
#include "editor/ui/dialog_tile_properties.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/map_view_window.h"

namespace {

QLineEdit* border_edit(QWidget* owner, const char* name, int32_t value) {
  auto* edit = new QLineEdit(QString::number(value), owner);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

LevelSizeDialog::LevelSizeDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QString::fromUtf8("Levelgröße ändern"));
  auto* form = new QFormLayout(this);
  form->addRow("Links", border_edit(this, "ctl_1014", 0));
  form->addRow("Oben", border_edit(this, "ctl_1015", 0));
  // The fields hold border positions, not amounts to add: on a map 64 cells wide, Links starts at
  // 0 and Rechts at 64, so OK without an edit passes the present borders.
  form->addRow("Rechts", border_edit(this, "ctl_1016", editorDoc.mapWidth));
  form->addRow("Unten", border_edit(this, "ctl_1017", editorDoc.mapHeight));
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ctl_1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  cancel->setObjectName("ctl_2");
  form->addRow(ok, cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LevelSizeDialog::accept() {
  const auto border = [this](const char* name) { return decimal_number(findChild<QLineEdit*>(name)->text()); };
  // The borders go in the order left, top, right, bottom. On failure the dialog stays open with
  // the typed values, and the views are left alone.
  if (!resize_level({border("ctl_1014"), border("ctl_1015"), border("ctl_1016"), border("ctl_1017")})) return;
  // The map view's scroll ranges, the minimap window and its picture follow the new size.
  if (auto* frame = dynamic_cast<MainFrame*>(&frameView()))
    if (auto* view = qobject_cast<MapViewWindow*>(frame->map_view())) view->update_scroll_ranges();
  show_document_on_minimap();
  frameView().repaint_map_view();
  QDialog::accept();
}

int run_level_size_dialog() {
  LevelSizeDialog dialog(dynamic_cast<QWidget*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
