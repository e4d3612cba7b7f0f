/*
 * Builds the context menu of a map cell and carries out the entry chosen from it. The edit mode
 * picks the object, troop or tile list, and the cell's contents and the draw mode decide which
 * entries it holds. run_cell_menu_command receives only an id, so it finds the cell again and
 * repeats the checks on its contents before it acts. A handled command ends with a repaint of the
 * map view.
 */
#include "editor/ui/map_view_menus.h"

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/event_table.h"
#include "editor/object_deletion.h"
#include "editor/select_item_in_palette.h"
#include "editor/troop_deletion.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/palette_windows.h"

namespace {

bool select_mode() { return editorFrame.drawMode == 0; }

// In select mode the delete entry appears even on an empty cell, because it acts on the marked
// objects rather than on this cell. In draw mode an empty cell gives an empty list.
std::vector<CellMenuItem> object_items(const EditorCell& cell) {
  const CellMenuItem remove = select_mode() ? CellMenuItem{kCmdDeleteObjects, "markierte Objekte l\366schen"}
                                            : CellMenuItem{kCmdDeleteObjects, "Objekt l\366schen"};
  if (cell.objectCount == 0) return select_mode() ? std::vector<CellMenuItem>{remove} : std::vector<CellMenuItem>{};
  return {{kCmdUseObject, "Objekt benutzen"}, remove, {0, ""}, {kCmdObjectProperties, "Eigenschaften"}};
}

std::vector<CellMenuItem> troop_items(const EditorCell& cell) {
  const CellMenuItem remove = select_mode() ? CellMenuItem{kCmdDeleteTroops, "markierte Einheiten l\366schen"}
                                            : CellMenuItem{kCmdDeleteTroops, "Einheit l\366schen"};
  if (cell.troopRef == kNoTroop) return select_mode() ? std::vector<CellMenuItem>{remove} : std::vector<CellMenuItem>{};
  std::vector<CellMenuItem> items{
      {kCmdUseUnit, "Einheit benutzen"}, remove, {0, ""}, {kCmdUnitProperties, "Eigenschaften"}};
  // Negative references other than kNoTroop still get the entries above, but none for orders.
  if (cell.troopRef >= 0) {  // the troop's anchor cell holds its orders
    if (cell.troopEvent == -1) {
      items.push_back({kCmdTroopOrders, "Befehle einf\374gen..."});
    } else {
      items.push_back({kCmdTroopOrders, "Befehle bearbeiten..."});
      items.push_back({kCmdDeleteTroopOrders, "Event l\366schen"});
    }
  }
  return items;
}

std::vector<CellMenuItem> tile_items(const EditorCell& cell) {
  std::vector<CellMenuItem> items{{kCmdUseTile, "Kachel benutzen"}};
  // The octal escapes are single Latin-1 bytes and end after three digits; a hex escape would
  // swallow the letters b and e that follow.
  if (cell.overlayCount > 0) items.push_back({kCmdEditTransitions, "\334bergang \344ndern..."});
  items.push_back({0, ""});
  items.push_back({kCmdTileProperties, "Eigenschaften"});
  // -1 means the tile has no event. Inserting and editing share one command id and differ only in
  // their text; deleting is offered only when there is an event.
  if (cell.tileEvent == -1) {
    items.push_back({kCmdTileEvent, "Event einf\374gen..."});
  } else {
    items.push_back({kCmdTileEvent, "Event bearbeiten..."});
    items.push_back({kCmdDeleteTileEvent, "Event l\366schen"});
  }
  items.push_back({0, ""});
  items.push_back({kCmdSpecialEffects, "Spezialeffekte..."});
  return items;
}

}  // namespace

std::vector<CellMenuItem> cell_menu_items(int32_t col, int32_t row) {
  const EditorCell& cell = editorDoc.cell(col, row);
  switch (editorFrame.editMode) {
    case kEditObjects: return object_items(cell);
    case kEditUnits: return troop_items(cell);
    default: return tile_items(cell);
  }
}

void run_cell_menu_command(int32_t id) {
  int32_t col = 0, row = 0;
  // With no cell found the command is dropped, even one that works on marks and not on the cell.
  if (!cell_under_mouse(col, row)) return;
  // This is a reference into the document, so a deletion can change what it shows; no case reads
  // it after deleting.
  const EditorCell& cell = editorDoc.cell(col, row);
  switch (id) {
    case kCmdUseTile:
      select_tile_in_palette(cell.tile);
      repaint_palette(PaletteKind::tiles);
      break;
    case kCmdObjectProperties:
      if (cell.objectCount > 0) editorUiHooks.runDialog(kDialogObjectProperties);
      break;
    case kCmdDeleteObjects:
      if (select_mode())
        delete_marked_objects();
      else
        delete_cell_objects(col, row, true);
      break;
    case kCmdDeleteTroops:
      // In draw mode this deletes the troop under the mouse.
      if (select_mode() || cell.troopRef != kNoTroop) delete_marked_troops();
      break;
    case kCmdUseUnit:
      if (cell.troopRef != kNoTroop) {
        select_unit_in_palette(troop_slot_of(cell.troopRef));
        repaint_palette(PaletteKind::units);
      }
      break;
    case kCmdUnitProperties:
      if (cell.troopRef >= 0) editorUiHooks.runDialog(kDialogUnitProperties);
      break;
    case kCmdTileProperties: editorUiHooks.runDialog(kDialogTileProperties); break;
    case kCmdEditTransitions:
      if (cell.overlayCount > 0) editorUiHooks.runDialog(kDialogEditTransitions);
      break;
    case kCmdUseObject:
      if (cell.objectCount > 0) {
        // Takes the first object of the cell; the count check keeps an empty cell's entry from
        // being used.
        select_object_in_palette(cell.objects[0]);
        repaint_palette(PaletteKind::objects);
      }
      break;
    case kCmdTileEvent: editorUiHooks.runDialog(kDialogTileEvent); break;
    case kCmdDeleteTileEvent:
    // Both ids run the same call: the current edit mode, not the id, selects which event reference
    // is deleted.
    case kCmdDeleteTroopOrders: delete_event(col, row, event_reference_for_edit_mode(editorFrame.editMode)); break;
    case kCmdTroopOrders:
      if (cell.troopRef != kNoTroop) editorUiHooks.runDialog(kDialogTroopOrders);
      break;
    case kCmdSpecialEffects: editorUiHooks.runDialog(kDialogSpecialEffects); break;
    // Unknown ids skip the repaint, while a known command repaints even when its check on the cell
    // failed.
    default: return;
  }
  frameView().repaint_map_view();
}
