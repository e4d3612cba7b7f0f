// "Kachelevent editieren" and "Befehle editieren": the event of a cell (its tile event or its troop's
// orders) shown as event language text, and OK, which compiles the edited text into the event table
// or, for an emptied text, deletes the event as the edit mode chooses. Cancel changes nothing, so it
// needs nothing here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class EventDialogKind { TileEvent, TroopOrders };

// What a dialog shows when it opens; the cell stays fixed until it closes.
struct EventDialogContent {
  EventDialogKind kind = EventDialogKind::TileEvent;
  int32_t col = 0;
  int32_t row = 0;
  std::string title;  // "Event %i editieren auf Kachel %ix%i" or "%s Event %i editieren"
  std::string text;   // the printed event, empty without one
};

// Opens on (col, row): the title names the cell's event (-1 without one) and, for the orders, the
// type name of the troop on the cell (its anchor's or, on a covered cell, -value - 10); the text is
// the printed code of the event. The document is not changed.
EventDialogContent open_event_dialog(EventDialogKind kind, int32_t col, int32_t row);

// OK with the edited text. A text compiles into the cell's event, or into the new slot eventCount
// that the cell then names when code was stored (refused with a message when 511 events exist); a
// compile error is shown and the event keeps its code. An empty text deletes the event that the edit
// mode chooses (tiles: the tile event, units: the orders, other modes none). The tile event's cell is
// recoloured on the minimap.
void confirm_event_dialog(const EventDialogContent& dialog, std::string_view text);
