#include "editor/ui/tile_type_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdint>

#include "editor/editor_message.h"
#include "editor/object_type_edit.h"
#include "editor/palette_state.h"
#include "editor/tile_type_edit.h"
#include "editor/tile_types.h"
#include "editor/ui/qt_text.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int kFlammabilityLevels = 8;

QLabel* label(QWidget* parent, const char* cp1252, int x, int y) {
  auto* l = new QLabel(qt_text(cp1252), parent);
  l->setGeometry(x, y, 90, 20);
  return l;
}

}  // namespace

TileTypeEditor::TileTypeEditor(QWidget* parent) : QDialog(parent), element_(palette_item(PaletteKind::tiles)) {
  setWindowTitle(qt_text("Kacheltyp \344ndern"));
  setFixedSize(260, 170);
  if (element_ >= 0 && element_ < static_cast<int32_t>(tileTypes.size()))
    shown_ = tileTypes[static_cast<size_t>(element_)];
  const TileType& shown = shown_;

  label(this, "Terraintyp:", 10, 12);
  terrain_ = new QComboBox(this);
  terrain_->setObjectName("ctl_1030");
  terrain_->setGeometry(100, 10, 150, 22);
  for (int t = 0; t < std::min(terrainTypeCount, kTerrainTypeSlots); ++t)
    terrain_->addItem(qt_text(terrainTypeNames[t]));
  terrain_->setCurrentIndex(shown.terrainType < terrain_->count() ? shown.terrainType : -1);

  label(this, "H\366he:", 10, 40);
  height_ = new QLineEdit(QString::number(shown.height), this);
  height_->setObjectName("ctl_1000");
  height_->setGeometry(100, 38, 150, 22);

  label(this, "Brennbarkeit:", 10, 68);
  flammability_ = new QComboBox(this);
  flammability_->setObjectName("ctl_1090");
  flammability_->setGeometry(100, 66, 150, 22);
  for (int f = 0; f < kFlammabilityLevels; ++f) flammability_->addItem(QString::number(f));
  flammability_->setCurrentIndex(shown.flammability < kFlammabilityLevels ? shown.flammability : -1);

  label(this, "Str\366mung:", 10, 96);
  auto* flow = new QLineEdit(this);  // shown, not used
  flow->setObjectName("ctl_1002");
  flow->setGeometry(100, 94, 150, 22);

  auto* save = new QPushButton("Speichern", this);
  save->setObjectName("ctl_1");
  save->setGeometry(30, 132, 90, 26);
  auto* cancel = new QPushButton("Abbrechen", this);
  cancel->setObjectName("ctl_2");
  cancel->setGeometry(140, 132, 90, 26);
  connect(save, &QPushButton::clicked, this, &TileTypeEditor::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TileTypeEditor::save() {
  std::optional<int8_t> height;
  if (!height_->text().trimmed().isEmpty()) {
    const int32_t value = parse_signed_number(editor_text(height_->text().trimmed()));
    height = static_cast<int8_t>(std::clamp<int32_t>(value, INT8_MIN, INT8_MAX));
  }
  // A value the lists do not hold stays as it was.
  const int terrain = terrain_->currentIndex() >= 0 ? terrain_->currentIndex() : shown_.terrainType;
  const int flammability = flammability_->currentIndex() >= 0 ? flammability_->currentIndex() : shown_.flammability;
  set_tile_type(element_, static_cast<uint8_t>(terrain), height, static_cast<uint8_t>(flammability));
  if (write_tile_info() == 0)
    editor_message("Die Datei kchinfo.dat konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  accept();
}

int run_tile_type_editor() {
  TileTypeEditor dialog(QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
