// The state of the tile, object and unit palettes: for each the view shown (currentTileView,
// currentObjectView, currentUnitView), the view shown before the last choice from the view menu,
// the position of the current item in every view (each view keeps its own while others are shown)
// and the single-view switch; the animation frame counters; the two adjacent windows' visibility
// and positions; and placementFormation, the formation in which the unit palette lays out its troop.
//
// The current item of a palette is the member of its current view at that view's position: a tile
// element, an object graphic or a unit type index; -1 for an empty view. Every change of a tile or
// object palette here also makes its item the tools' current item in editorFrame; the unit
// palette's troop follows only when the palette paints (build_troop_template).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "editor/object_graphics.h"
#include "editor/palette_views.h"
#include "editor/tile_elements.h"

enum class PaletteKind { tiles, objects, units };

constexpr int32_t kPaletteViewSlots = 200;

struct PaletteState {
  int32_t currentView = 1;
  int32_t previousView = 1;
  std::array<int32_t, kPaletteViewSlots> viewPos{};
  bool singleView = false;
};

extern PaletteState tilePalette, objectPalette, unitPalette;

extern std::array<uint8_t, kTileLibNumbers> tileFrameCounters;      // next frame shown, per library number
extern std::array<uint8_t, kObjectLibNumbers> objectFrameCounters;  // likewise for objects
extern bool tileAnimating;                                          // a shown tile has more than one frame
extern bool objectAnimating;                                        // a shown object has more than one frame
extern bool adjacentTilesShown;
extern int32_t adjacentTilePos;
extern bool adjacentObjectsShown;
extern int32_t adjacentObjectPos;
extern int32_t placementFormation;  // formation bits (formation_layout.h), 4 "Keil" at start

PaletteState& palette_state(PaletteKind kind);
const PaletteViews& palette_views(PaletteKind kind);

// The members of the current view (empty for a view that is not loaded).
std::span<const int32_t> palette_list(PaletteKind kind);
int32_t palette_count(PaletteKind kind);
int32_t palette_position(PaletteKind kind);
// Member k of the current view; -1 outside it.
int32_t palette_item_at(PaletteKind kind, int32_t k);
int32_t palette_item(PaletteKind kind);

// Sets the current view's position, clamped to its members.
void set_palette_position(PaletteKind kind, int32_t position);
// Moves the position by `delta` items, clamped (the keys and the wheel).
void step_palette(PaletteKind kind, int32_t delta);
// The view menu's choice 2000 + v: the current view becomes the previous one and v current. A view
// outside 0..199 is ignored.
void choose_palette_view(PaletteKind kind, int32_t view);
void toggle_palette_single_view(PaletteKind kind);

// A view name "group_item" as shown: "group: item" (the item ends at a '$'); without an
// underscore "name: ".
std::string split_view_name(const std::string& name);
// What the view button shows for view v: "Alle Kacheln", "Alle Objekte" or "Alle Einheiten" for
// view 0, "in keinem Set" for an unnamed tile or object view, else the split name.
std::string palette_view_title(PaletteKind kind, int32_t view);

// The two status bar parts after a paint: "%i/%i" with the current item and the view's count; then
// the name of the named view that lists the current tile or object ("keine Setzuordnung" for none),
// or the unit type's name.
std::string palette_status_count(PaletteKind kind);
std::string palette_status_name(PaletteKind kind);

// The current item's adjacency entry (library numbers), tiles or objects; empty when it has none.
std::span<const int32_t> palette_adjacent_entry(PaletteKind kind);

// editorFrame's current tile and object follow the palettes (an empty tile view keeps the last
// tile; an empty object view gives no object).
void sync_palette_items();
// Rebuilds the unit palette's troop from its current unit type, laid out in placementFormation:
// editorFrame.troopTemplate is a copy of the type with its figure list renumbered 0 .. n - 1 over
// copies of its figures in troopTemplateFigures. An empty view keeps the last troop.
void build_troop_template();

void reset_palette_state();
