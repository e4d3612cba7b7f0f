// The command bar: the one object behind the battle's popup menu of orders, the bottom panel's
// icons, the drag selection, the unit groups, the view bookmarks and the last troop picked of each
// kind. The battle window (main thread) and the frame (timer thread) both use it: every writer
// holds the world lock, and the counts that a thread reads without it are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/sound/sound.h"

constexpr int kMaxButtons = 50;
constexpr int kMaxSelection = 50;
constexpr int kSelectionSlots = 52;  // up to 50 troops, then -1
constexpr int kUnitGroups = 6;
constexpr int kBookmarks = 4;
constexpr int kPickedKinds = 8;
constexpr int kShownTroopSlot = 7;  // lastPicked slot of the last troop selected of any kind
constexpr int kCommandTexts = 500;
constexpr int kSaveTagBytes8 = 8;   // "BALKMENU", no terminating zero
constexpr int kRowLabelSize = 100;  // a shop row's formatted label
constexpr int kItemTexts = 128;     // item names by item id (1..61 in use)

// Button kinds.
constexpr int32_t kIconButton = -1;  // an icon of the bottom panel
constexpr int32_t kTextRow = 1;      // a text row of the popup menu
constexpr int32_t kCardAction = -1;  // the action of the unit-card row

struct CommandButton {
  int32_t x, y;   // draw position (screen pixels; icons relative to the bottom panel)
  int32_t state;  // 0 normal, 1 pointer over it, 3 highlighted, 4 pressed
  int32_t kind;   // kIconButton or kTextRow
  int32_t action;
  int32_t arg;
  int32_t hotLeft, hotTop, hotRight, hotBottom;  // right and bottom exclusive
  int32_t orderKind;                             // spell rows: the order a click arms (5, 25, 27)
  const void* picture;     // icon: its sprite; text row: its label, null for the cached action text
  const void* pictureHot;  // icon: the sprite under the pointer; text row: stored only
};

struct BookmarkPos {
  int32_t x, y;
};

// The per-battle memory that ClearGroups zeroes as one block.
struct CommandBarGroups {
  BookmarkPos bookmarks[kBookmarks];
  int16_t groupSize[kUnitGroups];
  int16_t groups[kUnitGroups][kSelectionSlots];
  int16_t selection[kSelectionSlots];
  int16_t selMinCol, selMinRow, selMaxCol, selMaxRow;
  int16_t moveTargetNext;
  int16_t lastPicked[kPickedKinds];
};

class CCommandBar {
 public:
  CCommandBar();

  // The command text of an index: 0..100 "MT%3.3d", 400..444 "ZS%d%d" of the second language
  // table, looked up once and kept; null for any other index.
  const char* GetText(int index);
  // Ends the current order: unless Shift is held the selection, the active troop and the pending
  // order are dropped; the button list is emptied either way.
  void Reset();
  // Rebuilds the selection from the dragged rectangle (the first step of each frame's drawing).
  void DragSelect();
  // With no selection 0. For a troop (or its battle-group leader) +count when selected, -count
  // when not; with -1 the bounding box is recomputed and the complement of the first member
  // returned.
  int32_t TestSelection(int32_t troop);
  // The next selected troop with the cell it moves to, keeping its offset from the selection's
  // centre; -1 when the selection is exhausted or a dead troop is met.
  int32_t NextGroupMoveTarget(int32_t* col, int32_t* row);
  // Forgets groups, bookmarks, selection and per-kind memory, and any drag in progress.
  void ClearGroups();
  // The name of item `id` ("DING%d"), looked up once and kept; null outside 1..127.
  const char* ItemName(int id);
  int32_t GetShownTroop() const { return g.lastPicked[kShownTroopSlot]; }
  // The save game's "BALKMENU" block. Save: true when the 8 bytes were written. Load: true when it
  // found them; otherwise the file position is put back. With `apply` the bar is reset after.
  bool Save(std::FILE* file) const;
  bool Load(std::FILE* file, bool apply = true);

  // Button lists.
  // Appends a button (at most kMaxButtons; icons only while the bottom panel is on); the draw
  // position is scaled to a screen narrower than 1024 pixels. False when it was not added.
  bool AddButton(int32_t x, int32_t y, int32_t hitLeft, int32_t hitTop, int32_t hitWidth, int32_t hitHeight,
                 int32_t action, int32_t kind, const void* picture, const void* pictureHot, int32_t orderKind,
                 int32_t arg);
  // The bar for a troop: its popup when it is the active troop, then its bottom-panel icons; -1
  // empties the list.
  void SetTroop(int32_t troop);
  // Builds one popup page for the troop (pages -1, 0, 1, 2, 15..18, 100..110, 112).
  void BuildButtons(int32_t troop, int32_t page);

  // Clicks. Carries out button `index`'s action when `how` is 2 (a completed left click): 1 when
  // it gave the active troop an order and ended it (the list changed), else 0.
  int Click(int index, int how);
  // Every button under the pointer that is not pressed yet becomes pressed (state 4); the frame
  // fires it once the left button is up over it.
  void PressAtMouse();

  // Drawing, once a frame on the timer thread: the drag selection, the buttons' pointer states and
  // clicks, the popup with its rows, and the bottom panel when it changed or the pointer is near.
  void Draw();
  // The bottom panel's troop titles and hit points (the own troop and the target).
  void DrawPanelTexts();
  // The target troop's frame, portrait and items in the bottom panel (which = 2).
  void DrawPanelPortraits(int which);
  // The selected troop as the last one picked, of any kind and of its own kind.
  void RecordLastPick();

  // Unit groups and bookmarks (keyboard shortcuts); a group or bookmark number out of range does
  // nothing. Each selection ends with the troop armed to move and the view centred on it.
  // The selection's living troops become group g (0..5).
  void StoreGroup(int group);
  // Adds a living troop on the map (its battle group's leader instead) to group g, at most 50, and
  // selects the group; a troop already in it changes nothing.
  void AddToGroup(int group, int troop);
  // The group's members alive and on the map become the selection; its first member is selected.
  void SelectGroup(int group);
  // Selects the leader of the local player's n-th battle group (from 0).
  void SelectBattleGroup(int n);
  // Selects the next local troop of a kind after the one remembered for it: 0 hero, 1 mage, 2 war
  // machine, 3 class 'q', 4 melee, 5 ranged, 6 workers; -1 and -2 any troop forwards and
  // backwards. The troop the walk stops at loses the figures that its map cells no longer hold.
  void PickNextOfKind(int kind);
  // Bookmark b: the selected living troop (followed as it moves), else the view's position.
  void SetBookmark(int bookmark);
  void GotoBookmark(int bookmark);

  std::atomic<uint8_t> chatEntry{0};
  std::atomic<int32_t> buttonCount{0};
  CommandButton buttons[kMaxButtons] = {};
  int32_t popupFade = 0;
  const char* texts[kCommandTexts];
  // Labels that a page formats, one a button slot, and the item names its rows show.
  char rowLabels[kMaxButtons][kRowLabelSize] = {};
  const char* itemTexts[kItemTexts] = {};
  CommandBarGroups g = {};
  std::atomic<int16_t> selCount{0};
  plat::HSAMPLE hoverSound = nullptr;
  plat::HSAMPLE clickSound = nullptr;
  int32_t barRedraws = 0;
};

extern CCommandBar commandBar;
