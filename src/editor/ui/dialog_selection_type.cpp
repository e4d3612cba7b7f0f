/*
 * Manages the named views of one palette; what differs between the three palette kinds sits in the
 * table of look_of(). The button handlers pass that entry's view store and the palette's state to
 * the assign, remove and insert functions, and after a change finish in store_and_close(). View 0
 * does not count as a named view: the combo box leaves it out, and the handlers switch to it after
 * an assignment or the removal of a view.
 */
#include "editor/ui/dialog_selection_type.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialog_selection_types.h"
#include "editor/hooks.h"
#include "editor/palette_views.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"
#include "platform/sys/dialog.h"

namespace {

// The dialog of each palette: caption, control ids and view store.
struct SelectionTypeLook {
  const char* caption;  // code page 1252
  int combo, removeItem, removeType, edit, insert;
  PaletteViews* views;
  int (*save)();
  int (*load)();
};

// Picks the entry by the enum's numeric value, so the table must follow the order of PaletteKind.
// It is static, which keeps the returned reference valid.
const SelectionTypeLook& look_of(PaletteKind kind) {
  static const SelectionTypeLook looks[] = {
      {"Auswahltyp der Kachel festlegen", 1010, 1019, 1020, 1021, 1022, &tileViews, save_tile_views, load_tile_views},
      {"Auswahltyp des Objekts festlegen", 1011, 3, 4, 1000, 5, &objectViews, save_object_views, load_object_views},
      {"Auswahltyp der Einheit festlegen", 1035, 5, 6, 1036, 7, &unitViews, save_unit_views, load_unit_views},
  };
  return looks[static_cast<int>(kind)];
}

QString ctl(int id) { return QStringLiteral("ctl_%1").arg(id); }

QPushButton* button(QWidget* owner, int id, const char* text) {
  auto* b = new QPushButton(qt_text(text), owner);
  b->setObjectName(ctl(id));
  b->setAutoDefault(false);
  return b;
}

bool really_delete() { return editorHooks.messageBox("Wirklich l\366schen?", "GrimEd", plat::MB_YESNO) == plat::IDYES; }

bool is_named_view(const PaletteViews& views, int32_t v) { return v >= 1 && v <= views.count; }

}  // namespace

SelectionTypeDialog::SelectionTypeDialog(PaletteKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const SelectionTypeLook& look = look_of(kind);
  const PaletteViews& views = *look.views;
  const PaletteState& state = palette_state(kind);
  setWindowTitle(qt_text(look.caption));

  types_ = new QComboBox(this);
  types_->setObjectName(ctl(look.combo));
  // View v carries v - 1 as item data and assign() adds the 1 back: view 3 is stored as 2 and read
  // as 3 again.
  for (int32_t v = 1; v <= views.count && v < views.total(); ++v)
    types_->addItem(qt_text(views.names[static_cast<size_t>(v)]), v - 1);
  // With previousView 0 the search is for -1, which no item carries, so nothing is preselected.
  types_->setCurrentIndex(types_->findData(state.previousView - 1));
  newName_ = new QLineEdit(this);
  newName_->setObjectName(ctl(look.edit));

  QPushButton* ok = button(this, 1, "OK");
  QPushButton* cancel = button(this, 2, "Abbrechen");
  QPushButton* removeItem = button(this, look.removeItem, "Entfernen");
  QPushButton* removeType = button(this, look.removeType, "Entfernen");
  QPushButton* insert = button(this, look.insert, "Einf\374gen");
  const bool named = is_named_view(views, state.currentView);
  removeItem->setEnabled(named && palette_count(kind) > 0);
  removeType->setEnabled(named);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(qt_text("Neue Auswahl zuweisen:"), this), 0, 0);
  grid->addWidget(types_, 0, 1);
  grid->addWidget(ok, 0, 2);
  grid->addWidget(new QLabel(qt_text("Aus dieser Auswahl entfernen:"), this), 1, 0);
  grid->addWidget(removeItem, 1, 2);
  grid->addWidget(new QLabel(qt_text("Diese Auswahl entfernen:"), this), 2, 0);
  grid->addWidget(removeType, 2, 2);
  grid->addWidget(new QLabel(qt_text("Neue Auswahl:"), this), 3, 0);
  grid->addWidget(newName_, 3, 1);
  grid->addWidget(insert, 3, 2);
  grid->addWidget(cancel, 4, 2);

  connect(ok, &QPushButton::clicked, this, &SelectionTypeDialog::assign);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(removeItem, &QPushButton::clicked, this, &SelectionTypeDialog::remove_item);
  connect(removeType, &QPushButton::clicked, this, &SelectionTypeDialog::remove_type);
  connect(insert, &QPushButton::clicked, this, &SelectionTypeDialog::insert_type);
}

void SelectionTypeDialog::assign() {
  const QVariant data = types_->currentData();
  // Without a selected entry the data is invalid and the target becomes -1.
  const int32_t target = data.isValid() ? data.toInt() + 1 : -1;
  switch (assign_palette_item(*look_of(kind_).views, palette_state(kind_), palette_item(kind_), target)) {
    // Closes as accepted without writing or reloading the view file.
    case AssignResult::SameView: accept(); return;
    case AssignResult::AlreadyPresent: editorHooks.messageBox("Schon vorhanden", "GrimEd", plat::MB_OK); return;
    case AssignResult::Assigned:
      // Runs before store_and_close(), so that its sync and repaint already work with the newly
      // chosen view.
      choose_palette_view(kind_, 0);
      store_and_close(QDialog::Accepted);
      return;
  }
}

void SelectionTypeDialog::remove_item() {
  // Any answer but yes leaves the dialog open and the view as it was.
  if (!really_delete()) return;
  remove_palette_item(*look_of(kind_).views, palette_state(kind_), palette_item(kind_));
  store_and_close(QDialog::Accepted);
}

void SelectionTypeDialog::remove_type() {
  if (!really_delete()) return;
  // The palette switches to view 0 only when the removal reports success; the file is written and
  // the dialog closes either way.
  if (remove_palette_type(*look_of(kind_).views, palette_state(kind_))) choose_palette_view(kind_, 0);
  store_and_close(QDialog::Accepted);
}

void SelectionTypeDialog::insert_type() {
  const int32_t v = insert_palette_type(*look_of(kind_).views, palette_state(kind_), editor_text(newName_->text()));
  // A negative result is no view number, so the save and reload are skipped, yet the dialog still
  // ends as accepted.
  if (v < 0) {
    done(QDialog::Accepted);
    return;
  }
  choose_palette_view(kind_, v);
  store_and_close(QDialog::Accepted);
}

// Saving must come before loading, since reading the file back first would bring in the views
// without the change. The palette items are synchronised after the reload, so the repaint comes
// last before the dialog ends.
void SelectionTypeDialog::store_and_close(int result) {
  const SelectionTypeLook& look = look_of(kind_);
  look.save();
  look.load();
  sync_palette_items();
  repaint_palette(kind_);
  done(result);
}

int run_selection_type_dialog(PaletteKind kind) {
  SelectionTypeDialog dialog(kind, dynamic_cast<MainFrame*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
