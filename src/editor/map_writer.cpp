// The .MAP writer: the document in the current form (layout in map_file.h).
#include <cstring>

#include "editor/editor_message.h"
#include "editor/library_numbers.h"
#include "editor/map_file.h"
#include "editor/safe_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"

namespace {

// Grows the buffer and copies (an insert of the range trips a false overflow warning of the
// optimiser here).
void put_bytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, data, n);
}

void put_int(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  write_le32(b, static_cast<uint32_t>(v));
  put_bytes(out, b, 4);
}

// A text and its zero byte; a text stops at its first zero.
void put_text(std::vector<uint8_t>& out, const std::string& text) {
  put_bytes(out, text.c_str(), std::strlen(text.c_str()) + 1);
}

// The cell as stored: library numbers in place of elements and objects, the unit type in place of
// the troop slot, which moves to savedTroopSlot.
EditorCell file_cell(const EditorDocument& doc, const EditorCell& cell, int32_t& pieceOffset) {
  // The changes go into a copy, so saving leaves the document's own cell as it was. Overlay and
  // object entries beyond their counts are written as they stand.
  EditorCell f = cell;
  f.tile = tile_lib_number(cell.tile);
  pieceOffset = tile_piece_offset(cell.tile);
  for (int i = 0; i < cell.overlayCount && i < kCellOverlays; ++i) f.overlays[i] = tile_lib_number(cell.overlays[i]);
  for (int i = 0; i < cell.objectCount && i < kCellObjects; ++i) f.objects[i] = object_lib_number(cell.objects[i]);
  const int16_t slot = cell.troopRef;
  // A troopRef of 12 becomes savedTroopSlot 12 and troopRef troopUnitTypes[12]. A value outside
  // the slots has no unit type to look up, so troopRef keeps it and savedTroopSlot becomes -1.
  if (slot >= 0 && slot < kEditorTroopSlots) {
    f.savedTroopSlot = slot;
    f.troopRef = static_cast<int16_t>(doc.troopUnitTypes[slot]);
  } else {
    f.savedTroopSlot = -1;
  }
  f.reserved15 = 0;
  f.reserved26[0] = f.reserved26[1] = 0;
  f.reserved101 = 0;
  f.reserved134[0] = f.reserved134[1] = 0;
  return f;
}

// Stored field by field, not troop by troop: with two troops the order is side 0, side 1, name 0,
// name 1, then both stances and both first items.
void put_troop_lists(std::vector<uint8_t>& out, const EditorDocument& doc) {
  const int32_t n = doc.editorTroopCount;
  for (int32_t s = 0; s < n; ++s) out.push_back(doc.editorTroops[s].side);
  for (int32_t s = 0; s < n; ++s) put_bytes(out, doc.editorTroops[s].name, sizeof doc.editorTroops[s].name);
  for (int32_t s = 0; s < n; ++s) put_int(out, doc.editorTroops[s].aiStance);
  for (int32_t s = 0; s < n; ++s) out.push_back(doc.editorTroops[s].items[0]);
}

}  // namespace

std::vector<uint8_t> map_file_bytes(const EditorDocument& doc) {
  std::vector<uint8_t> out;
  put_int(out, -2);
  put_int(out, doc.mapWidth);
  put_int(out, doc.mapHeight);
  // Room for each cell with its piece offset plus 8 KB for the rest, to avoid repeated copying;
  // the vector still grows if that is too little.
  out.reserve(static_cast<size_t>(doc.mapWidth) * static_cast<size_t>(doc.mapHeight) * (sizeof(EditorCell) + 4) + 8192);
  // Cells go out column by column, although editorMap is indexed by row first; swapping the loops
  // would transpose the map in the file.
  for (int32_t c = 0; c < doc.mapWidth; ++c) {
    for (int32_t r = 0; r < doc.mapHeight; ++r) {
      int32_t pieceOffset = 0;
      const EditorCell f = file_cell(doc, doc.editorMap[r][c], pieceOffset);
      // The struct's memory is written as it is, so the size and field order of EditorCell are
      // part of the file format.
      put_bytes(out, &f, sizeof f);
      put_int(out, pieceOffset);
    }
  }
  put_bytes(out, doc.generalDescription, sizeof doc.generalDescription);
  put_bytes(out, doc.specialDescription, sizeof doc.specialDescription);
  put_bytes(out, doc.levelName, sizeof doc.levelName);
  put_int(out, doc.eventCount);
  for (int32_t e = 0; e < doc.eventCount; ++e) {
    put_int(out, static_cast<int32_t>(doc.events[e].size()));
    put_bytes(out, doc.events[e].data(), doc.events[e].size());
  }
  put_bytes(out, &doc.missionParameters, sizeof doc.missionParameters);
  put_troop_lists(out, doc);
  for (const auto& slot : doc.victoryTexts)
    for (const auto& list : slot)
      for (const auto& party : list)
        for (const std::string& text : party) put_text(out, text);
  // This block is optional and opens with a mark of 10 bytes, nine letters and a zero. The length
  // counts the text up to its first zero plus that zero, exactly what put_text writes.
  if (!doc.missionMicrocodeText.empty() && doc.missionMicrocodeText[0] != '\0') {
    put_bytes(out, "microcode", 10);
    put_int(out, static_cast<int32_t>(std::strlen(doc.missionMicrocodeText.c_str()) + 1));
    put_text(out, doc.missionMicrocodeText);
  }
  // Flags and levels stand behind the optional block, apart from the other troop lists, so their
  // offset depends on whether it was written.
  for (int32_t s = 0; s < doc.editorTroopCount; ++s) out.push_back(doc.editorTroops[s].troopFlags);
  for (int32_t s = 0; s < doc.editorTroopCount; ++s) out.push_back(doc.editorTroops[s].level);
  return out;
}

bool save_map_file(const std::string& path) {
  if (write_file_safely(path, map_file_bytes(editorDoc))) return true;
  editor_message("Die Karte " + path + " konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  return false;
}
