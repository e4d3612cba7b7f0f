// The three selection-type dialogs ("Auswahltyp der Kachel/des Objekts/der Einheit festlegen") on the
// named views of a palette: assigning the palette's current entry to a view, removing it from the
// shown view, removing the shown view and adding a new one. Views are numbered as in PaletteViews:
// 0 shows everything, 1..count are the named views. Writing the view file, reading it back and
// switching the palette are the dialog's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/palette_state.h"
#include "editor/palette_views.h"

constexpr int32_t kMaxNewSelectionTypes = 198;  // "Einfügen" adds a view only below this many

enum class AssignResult {
  SameView,        // the target is the view on show: nothing happens
  AlreadyPresent,  // "Schon vorhanden": the target holds the entry already
  Assigned,
};

// A typed name as a view holds it: at most 99 characters.
std::string selection_type_name(std::string_view typed);

// Appends `entry` to named view `target`; when `shown` is a named view the entry leaves it (it
// moves), from view 0 it is copied. A target that is no named view changes nothing (SameView).
AssignResult assign_to_selection_type(PaletteViews& views, int32_t shown, int32_t entry, int32_t target);

// Removes `entry` from named view `shown`; false when the view is no named view or lacks it.
bool remove_from_selection_type(PaletteViews& views, int32_t shown, int32_t entry);

// Removes named view `shown`; the later views move down one place with their members and names.
bool remove_selection_type(PaletteViews& views, int32_t shown);

// "Einfügen": a new empty named view after the others, named by the typed text cut to 99
// characters; its number, or -1 when 198 named views exist already or the name is empty.
int32_t insert_selection_type(PaletteViews& views, std::string_view typed);

// The same edits on a palette, with the positions its views keep (state.currentView is the view on
// show, `entry` its current item):
// - assigning puts the target's position on its new last member; a view the entry left keeps its
//   position or moves to its new last member;
// - removing an entry from the shown view does the same for that view;
// - removing the shown view moves the later views' positions down with them;
// - a new view starts at position 0 and the trailing unnamed view's position moves up with it.
// An entry below 0 (an empty view has no current item) is never assigned (SameView).
AssignResult assign_palette_item(PaletteViews& views, PaletteState& state, int32_t entry, int32_t target);
bool remove_palette_item(PaletteViews& views, PaletteState& state, int32_t entry);
bool remove_palette_type(PaletteViews& views, PaletteState& state);
int32_t insert_palette_type(PaletteViews& views, PaletteState& state, std::string_view typed);
