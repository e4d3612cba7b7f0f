/*
 * Finds a tile or object by its library number and makes it the current item of its palette.
 * search() checks the typed text, looks the number up in the table for the dialog's kind, and
 * either reports a miss and stays open or selects the item, repaints the palette and closes. The
 * kind given at construction decides the captions, the edit's name, the table and the palette.
 */
#include "editor/ui/dialog_find_library_number.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/editor_message.h"
#include "editor/object_graphics.h"
#include "editor/object_type_edit.h"
#include "editor/select_item_in_palette.h"
#include "editor/tile_elements.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"
#include "platform/sys/dialog.h"

namespace {

// The palette item of a library number, -1 when none is loaded under it.
int32_t item_of_number(PaletteKind kind, int32_t number) {
  // The range check comes before the table access, so a negative or too large number gives -1 as
  // well. A kind other than tiles is looked up among the objects.
  if (kind == PaletteKind::tiles) return number >= 0 && number < kTileLibNumbers ? tileByLibNumber[number] : -1;
  return number >= 0 && number < kObjectLibNumbers ? objectByLibNumber[number] : -1;
}

// Accepts a decimal number that fits in an int, with blanks around it. Empty text, "12a" and
// "99999999999" are refused.
bool is_number(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

FindLibraryNumberDialog::FindLibraryNumberDialog(PaletteKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const bool tiles = kind == PaletteKind::tiles;
  setWindowTitle(tiles ? "Kachellibnummer suchen" : "Objektlibnummer suchen");
  setFixedSize(220, 90);
  auto* label = new QLabel(tiles ? "Kachellibnummer:" : "Objektlibnummer:", this);
  label->setGeometry(10, 14, 100, 20);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(tiles ? "ctl_1000" : "ctl_1086");
  edit_->setGeometry(115, 12, 95, 22);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ctl_1");
  ok->setGeometry(20, 52, 85, 26);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  cancel->setObjectName("ctl_2");
  cancel->setGeometry(115, 52, 85, 26);
  // OK leads to search() and not to accept(), so a failed search can keep the dialog open.
  connect(ok, &QPushButton::clicked, this, &FindLibraryNumberDialog::search);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindLibraryNumberDialog::search() {
  const QString text = edit_->text();
  // A text that is no number finds nothing (rather than library number 0).
  const int32_t item = is_number(text) ? item_of_number(kind_, parse_signed_number(editor_text(text.trimmed()))) : -1;
  if (item < 0) {
    editor_message("Nicht gefunden!", plat::MB_OK);
    return;
  }
  if (kind_ == PaletteKind::tiles)
    select_tile_in_palette(item);
  else
    select_object_in_palette(item);
  // Must follow the selection, so that the palette is drawn with the new item.
  repaint_palette(kind_);
  accept();
}

namespace {

int run_find_dialog(PaletteKind kind) {
  FindLibraryNumberDialog dialog(kind, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace

int run_find_tile_dialog() { return run_find_dialog(PaletteKind::tiles); }
int run_find_object_dialog() { return run_find_dialog(PaletteKind::objects); }
