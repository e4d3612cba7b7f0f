/*
 * Finds the current tile, object or unit type of each palette as the member of its current view at
 * the position stored for that view. The item itself is not stored: position, list and item are
 * looked up again on each call, so a reloaded view file shows at once. Choosing a view or moving
 * the position ends in sync_palette_items, which hands the current tile and object to editorFrame.
 * The unit palette's troop is built apart from that, by build_troop_template. Lookups that miss
 * give -1, 0 or an empty span, so they can be chained without checks in between.
 */
#include "editor/palette_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editor/border_tables.h"
#include "editor/editor_frame_state.h"
#include "editor/formation_layout.h"
#include "editor/unit_library.h"

PaletteState tilePalette, objectPalette, unitPalette;
std::array<uint8_t, kTileLibNumbers> tileFrameCounters;
std::array<uint8_t, kObjectLibNumbers> objectFrameCounters;
bool tileAnimating;
bool objectAnimating;
bool adjacentTilesShown;
int32_t adjacentTilePos;
bool adjacentObjectsShown;
int32_t adjacentObjectPos;
int32_t placementFormation = kKeil;

namespace {

// The index is signed and 64 bits wide so that a negative one is turned away before the unsigned
// comparison. Callers can therefore pass on the -1 of a failed lookup directly and get `none`
// back.
template <class T>
T at_or(const std::vector<T>& table, int64_t index, T none) {
  return index >= 0 && static_cast<uint64_t>(index) < table.size() ? table[static_cast<size_t>(index)] : none;
}

// The library number of a tile element (a further piece's is negated) or of an object graphic; -1 outside.
int32_t tile_lib(int32_t element) {
  // The element count and the vector are separate variables, so the index has to lie within both
  // before it is used.
  if (element < 0 || element >= tileElementCount || static_cast<size_t>(element) >= tileElements.size()) return -1;
  return std::abs(tileElements[static_cast<size_t>(element)].libNumber);
}

int32_t object_lib(int32_t graphic) {
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size()) return -1;
  return objectGraphics[static_cast<size_t>(graphic)].lib_number();
}

// The named view that lists the current tile or object; 0 for none.
int32_t view_of_current(PaletteKind kind) {
  // Tiles and objects take two steps, from item to library number to view, while units index their
  // table by the type itself. Where a view file lists a number under several views, the loader's
  // later entry has replaced the earlier one, so the last view wins.
  const int32_t item = palette_item(kind);
  if (kind == PaletteKind::tiles) return at_or(tileViewOfLibNumber, tile_lib(item), 0);
  if (kind == PaletteKind::objects) return at_or(objectViewOfLibNumber, object_lib(item), 0);
  return at_or(unitViewOfType, item, 0);
}

}  // namespace

PaletteState& palette_state(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::tiles: return tilePalette;
    case PaletteKind::objects: return objectPalette;
    default: return unitPalette;
  }
}

const PaletteViews& palette_views(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::tiles: return tileViews;
    case PaletteKind::objects: return objectViews;
    default: return unitViews;
  }
}

std::span<const int32_t> palette_list(PaletteKind kind) {
  const PaletteViews& views = palette_views(kind);
  const int32_t v = palette_state(kind).currentView;
  // currentView can be any slot up to 199 while fewer views are loaded, so it is checked against
  // the loaded total here; such a view counts as empty.
  if (v < 0 || v >= views.total()) return {};
  return views.members[static_cast<size_t>(v)];
}

int32_t palette_count(PaletteKind kind) { return static_cast<int32_t>(palette_list(kind).size()); }

int32_t palette_position(PaletteKind kind) {
  const PaletteState& state = palette_state(kind);
  // The clamp only keeps the array index valid. It does not change currentView, and
  // set_palette_position ignores a view outside the slots altogether.
  return state.viewPos[static_cast<size_t>(std::clamp(state.currentView, 0, kPaletteViewSlots - 1))];
}

int32_t palette_item_at(PaletteKind kind, int32_t k) {
  const std::span<const int32_t> list = palette_list(kind);
  // A stored position may lie past the end of a list that has become shorter; that gives -1, not
  // the last member.
  return k >= 0 && static_cast<size_t>(k) < list.size() ? list[static_cast<size_t>(k)] : -1;
}

int32_t palette_item(PaletteKind kind) { return palette_item_at(kind, palette_position(kind)); }

void set_palette_position(PaletteKind kind, int32_t position) {
  PaletteState& state = palette_state(kind);
  if (state.currentView < 0 || state.currentView >= kPaletteViewSlots) return;
  const int32_t count = palette_count(kind);
  // An empty view is handled apart because std::clamp must not get an upper bound of -1 below its
  // lower bound of 0. With 12 members, position 15 becomes 11 and -3 becomes 0.
  state.viewPos[static_cast<size_t>(state.currentView)] = count > 0 ? std::clamp(position, 0, count - 1) : 0;
  sync_palette_items();
}

void step_palette(PaletteKind kind, int32_t delta) { set_palette_position(kind, palette_position(kind) + delta); }

void choose_palette_view(PaletteKind kind, int32_t view) {
  if (view < 0 || view >= kPaletteViewSlots) return;
  PaletteState& state = palette_state(kind);
  // The old view must be saved before it is overwritten. Choosing the view already shown makes
  // both equal. The positions stay untouched, so the chosen view reappears at the item where it
  // was left.
  state.previousView = state.currentView;
  state.currentView = view;
  sync_palette_items();
}

void toggle_palette_single_view(PaletteKind kind) {
  PaletteState& state = palette_state(kind);
  state.singleView = !state.singleView;
}

std::string split_view_name(const std::string& name) {
  // Only the first underscore splits, and a '$' is looked for only behind it: "a_b_c$d" gives "a:
  // b_c". Without a '$', find returns npos and substr keeps the whole rest.
  const size_t cut = name.find('_');
  if (cut == std::string::npos) return name + ": ";
  const std::string item = name.substr(cut + 1);
  return name.substr(0, cut) + ": " + item.substr(0, item.find('$'));
}

std::string palette_view_title(PaletteKind kind, int32_t view) {
  if (view == 0) {
    switch (kind) {
      case PaletteKind::tiles: return "Alle Kacheln";
      case PaletteKind::objects: return "Alle Objekte";
      default: return "Alle Einheiten";
    }
  }
  const PaletteViews& views = palette_views(kind);
  const std::string name = view > 0 && view < views.total() ? views.names[static_cast<size_t>(view)] : std::string();
  // Only tiles and objects have the closing unnamed view. A unit view without a name goes on to
  // split_view_name and shows as ": ".
  if (name.empty() && kind != PaletteKind::units) return "in keinem Set";
  return split_view_name(name);
}

std::string palette_status_count(PaletteKind kind) {
  char text[32];
  // The first number is the item's own index, not its place in the view, so it can be larger than
  // the count. An empty view's -1 is shown as 0.
  std::snprintf(text, sizeof text, "%i/%i", std::max(palette_item(kind), 0), palette_count(kind));
  return text;
}

std::string palette_status_name(PaletteKind kind) {
  if (kind == PaletteKind::units) {
    const int32_t t = palette_item(kind);
    if (t < 0 || t >= unitTypeCount || static_cast<size_t>(t) >= unitTypes.size()) return std::string();
    const Troop& type = unitTypes[static_cast<size_t>(t)];
    // strnlen stops at the size of the array, so a name that fills it without a terminating zero
    // is still read within bounds.
    return std::string(type.name, strnlen(type.name, sizeof type.name));
  }
  const int32_t v = view_of_current(kind);
  const PaletteViews& views = palette_views(kind);
  // View 0 means that no named view lists the item. Members of the closing unnamed view end up
  // here too, because the loader does not enter that view in the lookup table.
  if (v <= 0 || v >= views.total()) return "keine Setzuordnung";
  return views.names[static_cast<size_t>(v)];
}

std::span<const int32_t> palette_adjacent_entry(PaletteKind kind) {
  const int32_t item = palette_item(kind);
  const bool tiles = kind == PaletteKind::tiles;
  if (!tiles && kind != PaletteKind::objects) return {};
  const std::vector<int32_t>& list = tiles ? tileAdjacency : objectAdjacency;
  const int32_t lib = tiles ? tile_lib(item) : object_lib(item);
  // An entry in the adjacency list is a count followed by that many library numbers: with start 10
  // and list[10] == 3 the span covers 11 to 13. A missing start of -1 gives a count of 0, which
  // returns before start is cast to an unsigned type. A count reaching past the end of the list
  // gives an empty span as well.
  const int32_t start = at_or(tiles ? tileAdjacencyStart : objectAdjacencyStart, lib, -1);
  const int32_t count = at_or(list, start, 0);
  if (count <= 0 || static_cast<size_t>(start) + 1 + static_cast<size_t>(count) > list.size()) return {};
  return std::span<const int32_t>(list).subspan(static_cast<size_t>(start) + 1, static_cast<size_t>(count));
}

void sync_palette_items() {
  if (const int32_t tile = palette_item(PaletteKind::tiles); tile >= 0) editorFrame.currentTileElement = tile;
  editorFrame.currentObjectGraphic = palette_item(PaletteKind::objects);
}

void build_troop_template() {
  const int32_t t = palette_item(PaletteKind::units);
  if (t < 0 || t >= unitTypeCount || static_cast<size_t>(t) >= unitTypes.size()) return;
  Troop& troop = editorFrame.troopTemplate;
  troop = unitTypes[static_cast<size_t>(t)];
  const int32_t n = troop_figure_count(troop);
  for (int32_t j = 0; j < n; ++j) {
    // The type's index must be read before the same slot of the list is overwritten with j. A list
    // of 40, 41, 57 becomes 0, 1, 2, with copies of those three figures in slots 0 to 2.
    const size_t figure = troop.figureList[j];
    Figure copy{};
    copy.classLetter = kUnusedFigure;  // a figure index outside the table leaves an unused slot
    if (figure < unitTypeFigures.size()) copy = unitTypeFigures[figure];
    editorFrame.troopTemplateFigures[static_cast<size_t>(j)] = copy;
    troop.figureList[j] = static_cast<uint16_t>(j);
  }
  editorFrame.troopTemplateType = t;
  // The layout comes last because it is given the renumbered list together with the copied figures
  // that the list now refers to.
  layout_formation(troop, editorFrame.troopTemplateFigures, placementFormation);
}

void reset_palette_state() {
  // A fresh PaletteState shows view 1, not view 0, with all positions at 0. The items in
  // editorFrame are not touched here; they follow at the next sync_palette_items.
  tilePalette = objectPalette = unitPalette = PaletteState{};
  tileFrameCounters.fill(0);
  objectFrameCounters.fill(0);
  tileAnimating = objectAnimating = false;
  adjacentTilesShown = adjacentObjectsShown = false;
  adjacentTilePos = adjacentObjectPos = 0;
  placementFormation = kKeil;
}
