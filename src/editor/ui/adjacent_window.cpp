/*
 * Serves as the strip source for its own PaletteClient, offering the adjacency entry of the
 * palette's current item. Positions in the strip become library numbers through library_number,
 * and those become loaded tiles or objects for drawing and selecting. The position lives in a
 * global for each kind, not in the window.
 */
#include "editor/ui/adjacent_window.h"

#include <QScrollBar>

#include "editor/compose_object_picture.h"
#include "editor/compose_tile_picture.h"
#include "editor/select_item_in_palette.h"

AdjacentWindow::AdjacentWindow(PaletteKind kind, QWidget* owner, std::function<void()> picked)
    : QWidget(owner, Qt::Tool), kind_(kind), picked_(std::move(picked)) {
  setObjectName(kind == PaletteKind::tiles ? "GrimEdKachelBorder" : "GrimEdObjectBorder");
  client_ = new PaletteClient(*this, this);
}

int32_t& AdjacentWindow::stored_position() const {
  return kind_ == PaletteKind::tiles ? adjacentTilePos : adjacentObjectPos;
}

int32_t AdjacentWindow::strip_count() const { return static_cast<int32_t>(palette_adjacent_entry(kind_).size()); }

// Clamped on reading as well as on writing, since the entry may have become shorter after the
// position was stored.
int32_t AdjacentWindow::strip_position() const { return clamp_strip_position(stored_position(), strip_count()); }

void AdjacentWindow::set_strip_position(int32_t position) {
  stored_position() = clamp_strip_position(position, strip_count());
}

int32_t AdjacentWindow::library_number(int32_t k) const {
  const std::span<const int32_t> entry = palette_adjacent_entry(kind_);
  return k >= 0 && static_cast<size_t>(k) < entry.size() ? entry[static_cast<size_t>(k)] : -1;
}

void AdjacentWindow::compose_item(int32_t k, PalettePicture& picture) {
  const int32_t lib = library_number(k);
  if (kind_ == PaletteKind::tiles) {
    const int32_t element = lib >= 0 && lib < kTileLibNumbers ? tileByLibNumber[lib] : -1;
    compose_tile_picture(picture, element, false);
    return;
  }
  // An object that is not loaded is drawn as graphic 0, whereas a missing tile is passed on as -1.
  int32_t graphic = lib >= 0 && lib < kObjectLibNumbers ? objectByLibNumber[lib] : -1;
  if (graphic == -1) graphic = 0;
  compose_plain_object_picture(picture, graphic);
}

void AdjacentWindow::strip_painted() { client_->update_scroll_bar(); }

// Works from the stored position, so the clicked item must have been set there first. A tile that
// is not loaded is not selected, yet picked_ still runs.
void AdjacentWindow::strip_clicked() {
  const int32_t lib = library_number(strip_position());
  if (lib < 0) return;
  if (kind_ == PaletteKind::tiles) {
    if (lib < kTileLibNumbers && tileByLibNumber[lib] >= 0) select_tile_in_palette(tileByLibNumber[lib]);
  } else if (lib < kObjectLibNumbers) {
    select_object_in_palette(objectByLibNumber[lib]);
  }
  if (picked_) picked_();
}

void AdjacentWindow::resizeEvent(QResizeEvent*) { client_->setGeometry(rect()); }
