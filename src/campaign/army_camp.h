// The army camp: before a single battle or an own-army network game the player buys units of one
// realm and magic items from a gold budget. One object, `armyCamp`. While it is open it owns the
// troop and figure tables, `unitmem`, `levelHeap` and `grfmap`: every bought unit has a troop made
// for the camp screens, so that its values and pictures can be shown. Close hands the roster to
// the level loader (roster_handover.h) and keeps it, so that a later Open without Reset brings the
// same units back. Runs on the timer thread inside game mode 5.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign/camp_screen.h"
#include "campaign/campaign.h"

constexpr int kCatalogueCategories = 10;
constexpr int kCategoryNameSize = 80;
// The roster holds no more units than the hand-over has entries.
constexpr int kMaxRosterUnits = 300;

class CArmyCamp : public CampScreen {
 public:
  CArmyCamp();
  ~CArmyCamp();
  CArmyCamp(const CArmyCamp&) = delete;
  CArmyCamp& operator=(const CArmyCamp&) = delete;

  // Forgets everything of a previous opening: hand-over, roster, pool, gold and catalogue.
  void Reset();
  // Builds the realm's catalogue, brings back a roster that still waits for a level load (with new
  // troops), lays out and draws the screen. Gold -1 keeps the gold. False when the level heap for
  // the camp's troops could not be made (nothing is shown).
  bool Open(int realm, int32_t newGold);
  // Hands the roster over and releases the screen's resources.
  void Close();
  // Roster unit k, null past the roster.
  ArmyUnit* GetRosterUnit(int k);
  // Buys entry `entry` of category `category` when the gold covers it; nothing otherwise, nor
  // for a full roster or a troop that cannot be made.
  void Buy(int category, int entry);
  // Appends an offer: a unit type, or with `item` an item id (its entry's id is then ~id).
  void AddCatalogueEntry(int category, int number, bool item);
  int32_t GetGold() const { return gold; }
  void SetGold(int32_t g) { gold = g; }

  // One step of the camp screen for an input event (the event code is not examined); game mode 0
  // when the player leaves through "Fertig".
  void HandleEvent(int32_t event);
  // Sorts the roster by kind 0..5 (ranged, war machines, cavalry, infantry, mages, heroes first);
  // the selected unit stays selected. Another kind is only recorded.
  void Sort(int kind);
  // Starts carrying pool item `poolIndex`.
  void PickPoolItem(int poolIndex);
  // 4 x the hundredths of a second since the previous call; 0 on a restart, the first call or
  // after a pause of more than a second.
  int32_t ScrollStep(bool restart);
  // Raises the selected hero or mage of one figure by a level for value / level gold; true when done.
  bool RaiseLevel();
  // Dismisses the selected unit: its items back to the pool, its value refunded.
  bool Dismiss();
  // Gives the carried item to roster unit `index` when its troop may use it and one of its first
  // two slots is empty; true when given.
  bool GiveCarried(int index);
  // Sells the carried item back for its full price.
  void SellCarried();
  // The selected unit's first item back to the pool, the slots moved down, and picked up at once.
  bool TakeFirstItem();
  // The selected unit's new name, into its troop and its roster unit (the level loader's source).
  void RenameSelected(const char* name);
  // The selected roster unit with a troop, or null.
  ArmyUnit* SelectedUnit();

  void DrawLists(uint32_t flags) { draw_camp_lists(*this, flags); }
  void Draw(uint32_t flags) { draw_camp_screen(*this, flags); }
  void DrawRosterPanel() { draw_roster_panel(*this); }

  int32_t gold = 0;
  std::vector<ArmyUnit> roster;
  std::vector<uint16_t> itemPool;
  int32_t categoryCount = 0;
  char categoryNames[kCatalogueCategories][kCategoryNameSize] = {};
  std::vector<ShopEntry> catalogue[kCatalogueCategories];

 private:
  void BuildCatalogue(int realm);
  // The roster again and the screen's first drawing.
  void Init();
  // A new troop for each roster unit of an earlier opening, with its stored values and name.
  void RestoreRoster();
  void EmptyCatalogue();

  // The input step's parts (camp_input.cpp); each returns the redraw flags it asks for.
  int32_t RosterScroll() const;
  void SetRosterScroll(int32_t scroll);
  void ThumbTo(int32_t thumb);
  // The roster index under a screen point, or -1.
  int UnitAt(int32_t x, int32_t y) const;
  // The pool row under screen row y of the item column, or -1.
  int PoolRowAt(int32_t y) const;
  bool OnUpArrow(int32_t x, int32_t y) const;
  bool OnDownArrow(int32_t x, int32_t y) const;
  bool InItemWindow(int32_t x, int32_t y) const;
  bool InCard(int32_t x, int32_t y, int32_t inset) const;
  uint32_t Glide(bool left, bool right);
  uint32_t Help(int32_t x, int32_t y);
  uint32_t Carry(int32_t x, int32_t y, bool left);
  int32_t Click(int32_t x, int32_t y);
  uint32_t RightDrag(int32_t x, int32_t y);
  uint32_t SelectAt(int32_t x, int32_t y);
  uint32_t Redrawn(uint32_t flags);
  void NameSelected();
  void Present(uint32_t redraw);
};

extern CArmyCamp armyCamp;

// The camp emptied, its surfaces released, the hand-over and the screen words back to zero.
void reset_army_camp();
