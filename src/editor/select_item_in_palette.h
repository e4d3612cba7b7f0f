// Making an item current in its palette from elsewhere: the map view's "use this tile / object /
// unit" commands, the search and transition dialogs and the adjacent windows. Each switches the
// palette to the named view that lists the item (view 0, which lists everything, when none does)
// and puts that view's position on the item's first place in it; when the view does not hold it,
// the position goes to the view's last item. The callers repaint the palette.
#pragma once

#include <cstdint>

// Tile element `element` (-1 counts as 0); a further piece of a multi-cell tile selects the whole
// tile (the member with its library number).
void select_tile_in_palette(int32_t element);
// Object graphic `graphic` (-1 counts as 0).
void select_object_in_palette(int32_t graphic);
// The unit type that troop slot `slot` of the document was made from.
void select_unit_in_palette(int32_t slot);
// A random other member of the object palette's current view: position trunc(count x r), r =
// rand() / 32767, kept below count; when that is the old position, the next one (wrapping). An
// empty view keeps position 0.
void pick_random_object_in_group();
