/*
 * Lets the user pick a transition set and turns the choice into a current tile and a tool. List
 * rows follow the order of fourTileSets, so choose() uses the row as an index into it. Cancelling
 * ends in QDialog's rejected signal, whose handler selects the mode still held in
 * editorFrame.editMode.
 */
#include "editor/ui/dialog_transition_choice.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/editor_frame_state.h"
#include "editor/four_tile_info.h"
#include "editor/library_numbers.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"

TransitionChoiceDialog::TransitionChoiceDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(qt_text("\334bergang w\344hlen"));
  sets_ = new QListWidget(this);
  sets_->setObjectName(QStringLiteral("ctl_1078"));
  for (const FourTileSet& set : fourTileSets) sets_->addItem(qt_text(set.name));
  if (sets_->count() > 0) sets_->setCurrentRow(0);
  auto* ok = new QPushButton(qt_text("OK"), this);
  ok->setObjectName(QStringLiteral("ctl_1"));
  ok->setDefault(true);
  auto* cancelButton = new QPushButton(qt_text("Abbrechen"), this);
  cancelButton->setObjectName(QStringLiteral("ctl_2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sets_);
  layout->addWidget(ok);
  layout->addWidget(cancelButton);
  connect(ok, &QPushButton::clicked, this, &TransitionChoiceDialog::choose);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Hooked to the signal rather than the button, so Escape and the reject() in choose() reach it
  // too.
  connect(this, &QDialog::rejected, this, [] { select_tool_mode(editorFrame.editMode); });
}

void TransitionChoiceDialog::choose() {
  const int k = sets_->currentRow();
  // An empty list has current row -1, which must not be used as an index.
  if (k < 0 || static_cast<size_t>(k) >= fourTileSets.size()) {
    reject();  // no set to choose
    return;
  }
  // The set gives its first piece as a library number, which has to be converted before the
  // palette can select the tile.
  select_tile_in_palette(tile_of_lib_number(fourTileSets[static_cast<size_t>(k)].firstLibNumber));
  repaint_palette(PaletteKind::tiles);
  select_tool_mode(kEditTransitions);
  accept();
}

int run_transition_choice_dialog() {
  TransitionChoiceDialog dialog(dynamic_cast<MainFrame*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
