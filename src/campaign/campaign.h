// The campaign: the compiled positions and the current one, up to five armies, the shop groups, the
// played story sequences, the map picture and path, the statistics of its battles and the flag
// that tells the game a campaign runs. One global object, `campaign`; its first 1304 bytes are
// saved raw in the "Kampagne" block. Used on the timer thread; the referee books losses into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "campaign/army.h"
#include "campaign/campaign_position.h"
#include "gfx3d/anim_item_types.h"
#include "platform/sys/addrwin.h"

constexpr int kArmySlots = 5;
constexpr int kMaxPositions = 100;
constexpr int kShopGroups = 10;
constexpr int kShopGroupNameSize = 80;
constexpr int kMaxSequences = 100;
constexpr int kStatColumns = 7;
constexpr int kScreenMenuSize = 256;
constexpr int kCampaignLevelPathSize = 100;  // the campaign's next level file, as its save keeps it

struct SequenceEntry {
  int16_t positionIndex;
  int16_t codeOffset;  // of the "Spiele_Sequenz:" command
  int16_t chapter;     // 1..6
};
static_assert(sizeof(SequenceEntry) == 6);

// A pair of loss counters of one group of sides.
struct LossPair {
  int32_t count;
  int32_t value;
};

// The part of the campaign that is saved raw.
struct CampaignHead {
  int32_t entryPosition = 0;                    // +0
  int32_t currentIndex = 0;                     // +4 0..99
  int32_t running = 0;                          // +8
  Addr32 heapSlot;                              // +12 0: the live heap is no address of the window
  int32_t positionCount = 0;                    // +16 0..100
  int32_t activeArmy = 0;                       // +20 0..4
  int32_t classFigures[kStatColumns] = {};      // +24
  int32_t classValues[kStatColumns] = {};       // +52
  int32_t ownLossCount[kStatColumns] = {};      // +80
  int32_t ownLossValue[kStatColumns] = {};      // +108
  int32_t orcLossCount[kStatColumns] = {};      // +136
  int32_t orcLossValue[kStatColumns] = {};      // +164
  int32_t dwarfLossCount[kStatColumns] = {};    // +192
  int32_t dwarfLossValue[kStatColumns] = {};    // +220
  int32_t shownStatistics[4] = {};              // +248 nothing writes them
  LossPair side10Loss = {};                     // +264
  LossPair side11Loss = {};                     // +272 not led by the player
  LossPair monsterLoss = {};                    // +280 sides 2, 8, 9
  LossPair otherLoss = {};                      // +288 sides 0, 5, 6, 7
  uint8_t reserved296[80] = {};                 // +296
  int32_t missionCount = 0;                     // +376
  uint8_t reserved380[316] = {};                // +380
  uint8_t active = 0;                           // +696
  uint8_t reserved697[3] = {};                  // +697
  int32_t sequenceCount = 0;                    // +700 0..100
  SequenceEntry sequences[kMaxSequences] = {};  // +704
};
static_assert(sizeof(CampaignHead) == 1304);
static_assert(offsetof(CampaignHead, heapSlot) == 12 && offsetof(CampaignHead, activeArmy) == 20);
static_assert(offsetof(CampaignHead, ownLossCount) == 80 && offsetof(CampaignHead, dwarfLossValue) == 220);
static_assert(offsetof(CampaignHead, side10Loss) == 264 && offsetof(CampaignHead, otherLoss) == 288);
static_assert(offsetof(CampaignHead, missionCount) == 376 && offsetof(CampaignHead, active) == 696);
static_assert(offsetof(CampaignHead, sequenceCount) == 700 && offsetof(CampaignHead, sequences) == 704);

// An offer of a shop group (and of the army camp's catalogue). In the campaign's groups a positive
// price is a one-off offer, 0 or less a standing one costing the absolute value.
struct ShopEntry {
  char text[80];
  int32_t price;
  int32_t id;  // unit type (the camp's catalogue: ~item id for items)
};
static_assert(sizeof(ShopEntry) == 88 && offsetof(ShopEntry, price) == 80 && offsetof(ShopEntry, id) == 84);

class CCampaign : public CampaignHead {
 public:
  CCampaign();
  CCampaign(const CCampaign&) = delete;
  CCampaign& operator=(const CCampaign&) = delete;

  void Reset();
  // Reset, a new heap, the script read; a new campaign's active army gains or loses gold by the
  // difficulty (settingsFlags bits 7 and 8). The campaign is then active.
  void Start(const char* scriptFile, bool newCampaign);
  void SetEntryPoint(int32_t positionId);
  bool IsActive() const { return active != 0; }
  CArmy* GetArmy(int i) const;
  CArmy* GetActiveArmy() const { return GetArmy(activeArmy); }
  void SetActiveArmy(int i);
  int32_t GetCurrentIndex() const { return currentIndex; }
  // Null when currentIndex lies outside the positions.
  CampaignPosition* CurrentPosition();
  void SetBattleResult(int result);
  void RestorePositionState();
  const char* GetScreenMenu() const { return screenMenu; }
  const uint16_t* GetMapPicture(int32_t* width, int32_t* height) const;
  // The last path point less (270, 200); (2000, 1000) without points.
  void MapScrollTarget(int32_t* x, int32_t* y) const;
  const int32_t* GetStatistics() const { return classFigures; }
  void CountMission() { ++missionCount; }
  void ClearMissionCount() { missionCount = 0; }
  int32_t GetMissionCount() const { return missionCount; }
  void CountTroop(int killer, int troop, int figure, int amount, int category);
  void SumEvaluation();

  // The purchase of a shop offer: confirmation, gold, the unit, a troop in the running battle, and
  // a one-off offer leaves its group.
  void BuyUnit(int unitType, int price, const char* name, int group, int entry);
  void AddShopGroup(const char* name, const ShopEntry& entry);
  void DeleteShopGroup(const char* name);
  void DeleteArmyGroup(const char* name);
  void DeleteUnit(int unitType);
  void DeleteArmyUnit(int unitType);

  // Runs positions while `running`, following their jumps: 0 on game over, else 1 (the turn
  // stopped; a jump to an unknown id moves to the next position and stops).
  int RunPositions(bool fast);
  // One turn; after a replayed sequence only that flag is cleared. Game over resets the campaign
  // and goes back to the menu script's entry menu.
  void NextTurn(bool fast);

  void RecordSequence(int positionIndex, int codeOffset, int chapter);
  // restart: the cursor to the start, entry 0's chapter out, null back. Else the next entry's
  // position title (chapter out), null at the end.
  const char* NextSequence(bool restart, int* chapter);
  void PlaySequence(int n);

  // The "Kampagne" block: nothing without positions.
  void Save(std::vector<uint8_t>* out) const;
  // Reads the block at `bytes`: the bytes taken, 0 without the tag, kSaveBlockDamaged for a block
  // that fails its checks (nothing changes then). With apply false it only checks and measures.
  int64_t Load(const uint8_t* bytes, int64_t size, bool apply);

  std::unique_ptr<CArmy> armies[kArmySlots];
  CampaignPosition positions[kMaxPositions];
  char screenMenu[kScreenMenuSize] = {};
  plat::Heap* heap = nullptr;
  uint16_t* mapPicture = nullptr;  // on the heap, width x height pixels, top row first
  int32_t mapWidth = 0, mapHeight = 0;
  int32_t groupCount = 0;
  char groupNames[kShopGroups][kShopGroupNameSize] = {};
  std::vector<ShopEntry> groups[kShopGroups];
  std::vector<MapMark> mapPath;
  int32_t replayingSequence = 0;
  int32_t sequenceCursor = 0;

 private:
  // What Reset and Load both forget.
  void ForgetArmiesAndShops();
};

extern CCampaign campaign;
// The level file of the battle that the campaign starts next.
extern char selectedLevelPath[kCampaignLevelPathSize];

// Reads a campaign script into the campaign (load_campaign_script by default); false when the
// script cannot be read.
extern bool (*campaignScriptReader)(const char* scriptFile);
// Plays the "Spiele_Sequenz:" command at the offset of the position's code again
// (CampaignPosition::PlaySequence by default).
extern void (*campaignSequencePlayer)(CampaignPosition& position, int codeOffset);
// Asks whether to buy: true for "OK". The confirmation box by default; tests script the answer.
extern bool (*campaignConfirmPurchase)(const char* question);
bool confirm_purchase_with_box(const char* question);
// The three steps above back to their defaults.
void reset_campaign_steps();
