// The army camp: before a single battle or an own-army network game the player buys units of one
// realm and magic items from a gold budget. One object, `armyCamp`. While it is open it owns the
// troop and figure tables, `unitmem`, `levelHeap` and `grfmap`: every bought unit has a troop made
// for the camp screens, so that its values and pictures can be shown. Close hands the roster to
// the level loader (roster_handover.h) and keeps it, so that a later Open without Reset brings the
// same units back. Runs on the timer thread inside game mode 5.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign/camp_input.h"
#include "campaign/campaign.h"

constexpr int kCatalogueCategories = 10;
constexpr int kCategoryNameSize = 80;
// The roster holds no more units than the hand-over has entries.
constexpr int kMaxRosterUnits = 300;

class CArmyCamp : public CampInputScreen {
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

  // Raises the selected hero or mage of one figure by a level for value / level gold; true when done.
  bool RaiseLevel();
  // Dismisses the selected unit: its items back to the pool, its value refunded.
  bool Dismiss();
  // Gives the carried item to roster unit `index` when its troop may use it and one of its first
  // two slots is empty; true when given.
  bool GiveCarried(int index) override;
  // Sells the carried item back for its full price.
  void SellCarried() override;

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

  // The camp's part of the input step (camp_actions.cpp): level raise and dismissal.
  const char* ExitHelp() const override { return "HTR13"; }
  std::span<const CampHelpArea> ControlHelp() const override;
  bool ClickControl(int32_t x, int32_t y, uint32_t& redraw) override;
  int32_t ShopDropTop() const override { return 411; }
};

extern CArmyCamp armyCamp;

// The camp emptied, its surfaces released, the hand-over and the screen words back to zero.
void reset_army_camp();
// The camp's scroll clock, glide directions and last selection back to their start.
void reset_camp_input();
