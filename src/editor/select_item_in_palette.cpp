/*
 * Turns an item into a view and a position of its palette. The three select functions check the
 * index, look up the view in a table and leave the rest to show_first_match, which sets the view
 * and searches its list; an index out of range returns with the palette unchanged. The random pick
 * stays in the current view and moves only the position.
 */
#include "editor/select_item_in_palette.h"

#include <cstdlib>
#include <functional>

#include "editor/editor_document.h"
#include "editor/palette_state.h"
#include "editor/unit_library.h"
#include "platform/sys/crt_rand.h"

namespace {

// An index outside the table gives view 0, the same as an item that no named view lists.
int32_t view_listing(const std::vector<int32_t>& viewOf, int64_t index) {
  return index >= 0 && static_cast<uint64_t>(index) < viewOf.size() ? viewOf[static_cast<size_t>(index)] : 0;
}

// Makes `view` current (no previous view: this is no choice from the menu) and puts its position on
// the first member that `matches`.
void show_first_match(PaletteKind kind, int32_t view, const std::function<bool(int32_t)>& matches) {
  if (view < 0 || view >= kPaletteViewSlots) view = 0;
  palette_state(kind).currentView = view;
  // Fetched only after currentView is set, because palette_list is told the kind and not the view.
  const std::span<const int32_t> list = palette_list(kind);
  size_t k = 0;
  while (k < list.size() && !matches(list[k])) ++k;
  // Without a match k equals list.size(), one past the last member.
  set_palette_position(kind, static_cast<int32_t>(k));
}

// The sign of libNumber is dropped, so elements numbered 12 and -12 count as one tile. The result
// -1 for a bad index can't equal such an absolute value.
int32_t tile_lib_number(int32_t element) {
  if (element < 0 || element >= tileElementCount || static_cast<size_t>(element) >= tileElements.size()) return -1;
  return std::abs(tileElements[static_cast<size_t>(element)].libNumber);
}

}  // namespace

void select_tile_in_palette(int32_t element) {
  if (element == -1) element = 0;
  const int32_t lib = tile_lib_number(element);
  if (lib < 0) return;
  show_first_match(PaletteKind::tiles, view_listing(tileViewOfLibNumber, lib),
                   [lib](int32_t member) { return tile_lib_number(member) == lib; });
}

void select_object_in_palette(int32_t graphic) {
  if (graphic == -1) graphic = 0;
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size()) return;
  const int32_t lib = objectGraphics[static_cast<size_t>(graphic)].lib_number();
  // The library number only finds the view; the member must be this very graphic, unlike tiles,
  // where any piece with the number matches.
  show_first_match(PaletteKind::objects, view_listing(objectViewOfLibNumber, lib),
                   [graphic](int32_t member) { return member == graphic; });
}

void select_unit_in_palette(int32_t slot) {
  if (slot < 0 || slot >= kEditorTroopSlots) return;
  const int32_t type = editorDoc.troopUnitTypes[slot];
  if (type < 0 || type >= unitTypeCount) return;
  show_first_match(PaletteKind::units, view_listing(unitViewOfType, type),
                   [type](int32_t member) { return member == type; });
}

void pick_random_object_in_group() {
  const int32_t count = palette_count(PaletteKind::objects);
  if (count == 0) {
    set_palette_position(PaletteKind::objects, 0);
    return;
  }
  const int32_t old = palette_position(PaletteKind::objects);
  const double r = static_cast<double>(plat::rand()) / plat::RAND_MAX_CRT;
  int32_t position = static_cast<int32_t>(count * r);
  // r can be exactly 1: with 5 members that gives position 5, which becomes 4.
  if (position >= count) position = count - 1;
  // With a single member (0 + 1) % 1 is 0 again, so the position stays.
  if (position == old) position = (old + 1) % count;
  set_palette_position(PaletteKind::objects, position);
}
