/*
 * Keeps a campaign's state from start to reset: its heap, armies, current position and list of
 * played story sequences. Start clears the old state, creates the heap and has the script read
 * before the campaign counts as active. Sequences are recorded in a bounded list, which can then
 * be walked title by title or replayed entry by entry.
 */
#include "campaign/campaign.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "gfx3d/anim_item.h"

CCampaign campaign;
char selectedLevelPath[kCampaignLevelPathSize] = {};

namespace {

// Gold a new campaign's active army gains by difficulty (Novize, Veteran, Held, Fardashi).
constexpr int32_t kDifficultyGold[4] = {200, 0, -150, -200};
constexpr uint32_t kDifficultyShift = 7;

}  // namespace

CCampaign::CCampaign() {
  heapSlot.raw = 0;
  animItemCount = 0;
  empty_code_pool();
}

// Leaves the positions, the heap and the map picture alone; Reset deals with the last two itself.
void CCampaign::ForgetArmiesAndShops() {
  for (auto& army : armies) army.reset();
  positionCount = running = activeArmy = groupCount = sequenceCount = missionCount = 0;
  active = 0;
  for (auto& group : groups) group.clear();
  std::memset(groupNames, 0, sizeof groupNames);
  mapPath.clear();
  empty_code_pool();
}

void CCampaign::Reset() {
  ForgetArmiesAndShops();
  // Destroying the heap takes the map picture with it, which is why that pointer and its size are
  // cleared below.
  if (heap) plat::heap_destroy(heap);
  heap = nullptr;
  heapSlot.raw = 0;
  mapPicture = nullptr;
  mapWidth = mapHeight = 0;
}

void CCampaign::Start(const char* scriptFile, bool newCampaign) {
  Reset();
  heap = plat::heap_create();
  campaignScriptReader(scriptFile);
  if (newCampaign) {
    // Has to follow the script: Reset emptied the army slots, so there is no army before it.
    // Difficulty 2 turns 1000 gold into 850.
    if (CArmy* army = GetActiveArmy()) {
      const uint32_t difficulty = (settingsFlags.load() >> kDifficultyShift) & 3;
      army->SetGold(army->GetGold() + kDifficultyGold[difficulty]);
    }
  }
  active = 1;
}

void CCampaign::SetEntryPoint(int32_t positionId) { entryPosition = currentIndex = positionId; }

CArmy* CCampaign::GetArmy(int i) const { return i >= 0 && i < kArmySlots ? armies[i].get() : nullptr; }

void CCampaign::SetActiveArmy(int i) {
  if (i >= 0 && i < kArmySlots) activeArmy = i;
}

CampaignPosition* CCampaign::CurrentPosition() {
  return currentIndex >= 0 && currentIndex < kMaxPositions ? &positions[currentIndex] : nullptr;
}

void CCampaign::SetBattleResult(int result) {
  if (CampaignPosition* p = CurrentPosition()) p->battleResult = result;
}

void CCampaign::RestorePositionState() {
  if (CampaignPosition* p = CurrentPosition()) {
    p->codeOffset = p->lastCommandOffset;
    p->commandCount = p->lastCommandCount;
  }
}

const uint16_t* CCampaign::GetMapPicture(int32_t* width, int32_t* height) const {
  if (width) *width = mapPicture ? mapWidth : 0;
  if (height) *height = mapPicture ? mapHeight : 0;
  return mapPicture;
}

// The result is not clamped: a last point of (100, 100) gives (-170, -100).
void CCampaign::MapScrollTarget(int32_t* x, int32_t* y) const {
  if (mapPath.empty()) {
    *x = 2000;
    *y = 1000;
    return;
  }
  *x = mapPath.back().x - 270;
  *y = mapPath.back().y - 200;
}

// ---- Sequences ----

void CCampaign::RecordSequence(int positionIndex, int codeOffset, int chapter) {
  // A sequence being replayed is already in the list and must not enter it twice.
  if (sequenceCount < 0 || sequenceCount >= kMaxSequences || replayingSequence) return;
  sequences[sequenceCount++] = {static_cast<int16_t>(positionIndex), static_cast<int16_t>(codeOffset),
                                static_cast<int16_t>(std::clamp(chapter, 1, 6))};
}

const char* CCampaign::NextSequence(bool restart, int* chapter) {
  if (restart) {
    sequenceCursor = 0;
    if (chapter && sequenceCount > 0) *chapter = sequences[0].chapter;
    return nullptr;
  }
  if (sequenceCursor < 0 || sequenceCursor >= std::min(sequenceCount, kMaxSequences)) return nullptr;
  const SequenceEntry& e = sequences[sequenceCursor++];
  if (chapter) *chapter = e.chapter;
  // An unusable position gives an empty title, not null, because null means the end.
  return e.positionIndex >= 0 && e.positionIndex < kMaxPositions ? positions[e.positionIndex].GetTitle() : "";
}

void CCampaign::PlaySequence(int n) {
  if (n < 0 || n >= std::min(sequenceCount, kMaxSequences)) return;
  const SequenceEntry& e = sequences[n];
  if (e.positionIndex < 0 || e.positionIndex >= kMaxPositions) return;
  campaignSequencePlayer(positions[e.positionIndex], e.codeOffset);
  // Stops RecordSequence from adding entries until the flag is cleared.
  replayingSequence = 1;
}
