// The one level document the editor holds: a map of up to 500 x 500 cells, the troops placed on it
// with their figures, the event code of troops and cells, the level and victory texts, the mission
// parameters and the global microcode text. Every tool, dialog and file reader works on these stores
// in place through the one global reference `editorDoc`.
//
// Invariants that every writer keeps:
// - Only cells with column < mapWidth and row < mapHeight belong to the document (1..500 each);
//   the cell of column c and row r is editorMap[r][c].
// - Troop slots 0..editorTroopCount-1 (at most 499) and figure slots 0..editorFigureCount-1 (at most
//   1999) are in use; the figures of one troop take consecutive slots, named by its figureList.
// - Event slots 0..eventCount-1 (at most 511) are in use, each named by exactly one troopEvent or
//   tileEvent of a cell; slot 511 is the mission builder's scratch slot.
// - An empty victory text or microcode text is no text.
//
// The troop record is the game's: the editor's `realm` is its `side`, `origin` its `unitKind`,
// `campaignFlags` its `troopFlags` (bit 7: takes part in the campaign), `figureIndices` its
// `figureList`, `item` its items[0] and `aiMode` its `aiStance`. A figure's column and row (`col`,
// `row`) hold its cell offset from the troop's anchor cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/troops/troop_records.h"
#include "editor/editor_cell.h"
#include "editor/mission_parameters.h"

constexpr int kMaxMapSize = 500;
constexpr int kNewMapSize = 100;
constexpr int kEditorTroopSlots = 500;
constexpr int kMaxEditorTroops = 499;
constexpr int kEditorFigureSlots = 2000;
constexpr int kMaxEditorFigures = 1999;
constexpr int kEventSlots = 512;
constexpr int kMissionEventSlot = 511;  // the mission builder compiles the global microcode here
constexpr int kVictoryLists = 2;        // primary, secondary
constexpr int kVictoryTextKinds = 3;    // description, success, impossible
constexpr int kLevelNameSize = 50;
constexpr int kGeneralDescriptionSize = 1550;
constexpr int kSpecialDescriptionSize = 400;

struct EditorDocument {
  EditorDocument();  // allocates the map once and sets the start-up document
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

  std::unique_ptr<EditorCell[][kMaxMapSize]> editorMap;  // [row][column]
  int32_t mapWidth = kNewMapSize;
  int32_t mapHeight = kNewMapSize;

  Troop editorTroops[kEditorTroopSlots]{};
  int32_t troopUnitTypes[kEditorTroopSlots]{};  // unit type each troop was made from
  int32_t editorTroopCount = 0;
  Figure editorFigures[kEditorFigureSlots]{};
  int32_t editorFigureCount = 0;

  std::vector<uint8_t> events[kEventSlots];  // event code; the length is the size
  int32_t eventCount = 0;

  char levelName[kLevelNameSize]{};
  char generalDescription[kGeneralDescriptionSize]{};
  char specialDescription[kSpecialDescriptionSize]{};
  // [condition slot][list][party][description, success, impossible]
  std::string victoryTexts[kConditionSlots][kVictoryLists][kMissionParties][kVictoryTextKinds];

  MissionParameters missionParameters{};
  std::string missionMicrocodeText;
  int32_t nextGroupId = 1;  // the id of the next multi-cell tile placement

  bool in_map(int32_t col, int32_t row) const { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }
  // The cell at a column and row below 500; callers check in_map for the document's own cells.
  EditorCell& cell(int32_t col, int32_t row) { return editorMap[row][col]; }

  // The document of the editor's start: every cell empty, 100 x 100, no troops, figures, events or
  // texts, the start-up mission parameters, next group id 1.
  void reset_startup();
  // The document of the "new" command: as at start-up, with the new-document mission parameters.
  // For the editor's document every undo step is discarded too.
  void reset_new();

 private:
  void clear_stores();
};

extern EditorDocument& editorDoc;

// Exchanges the whole content of two documents, as when a document read into a fresh store
// replaces the current one.
void swap_documents(EditorDocument& a, EditorDocument& b);

// Sets nextGroupId to one more than the largest groupId of the document's cells (1 when none is
// above 0), as after a document was read.
void update_next_group_id();
