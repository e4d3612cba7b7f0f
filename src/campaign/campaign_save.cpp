// The campaign's save block "Kampagne": the raw head, the army slot flags, the positions with their
// code, the armies, the screen menu, the shop groups, the map path and the next level. A block is
// read into a staging copy and checked whole before the campaign takes it.
#include <strings.h>

#include <cstring>
#include <memory>

#include "base/error_report.h"
#include "campaign/byte_reader.h"
#include "campaign/campaign.h"
#include "data/hooks.h"

namespace {

// The 8 letters are written and compared without their ending zero.
constexpr char kTag[] = "Kampagne";
constexpr int kTagBytes = 8;

// The code is held apart from the header because pool space is taken only once Load applies the
// block.
struct LoadedPosition {
  CampaignPositionHeader header;
  std::vector<uint8_t> code;
};

// Everything the block holds, read and checked before anything changes.
struct LoadedCampaign {
  CampaignHead head;
  std::unique_ptr<CArmy> armies[kArmySlots];
  std::vector<LoadedPosition> positions;
  char screenMenu[kScreenMenuSize] = {};
  int32_t groupCount = 0;
  char groupNames[kShopGroups][kShopGroupNameSize] = {};
  std::vector<ShopEntry> groups[kShopGroups];
  std::vector<MapMark> mapPath;
  char levelPath[kCampaignLevelPathSize] = {};
};

// The save game's loader shows the damaged file to the player; the debugger output tells which part
// of the block failed.
bool refuse(const char* why) {
  report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "Kampagne", why);
  return false;
}

// Reads positionCount headers, each followed at once by its codeSize bytes of code. The resize
// relies on read_block having checked the count against kMaxPositions.
bool read_positions(ByteReader& in, LoadedCampaign& l) {
  int32_t codeBytes = 0;
  l.positions.resize(static_cast<size_t>(l.head.positionCount));
  for (LoadedPosition& p : l.positions) {
    in.Read(&p.header, sizeof p.header);
    // GetTitle hands the title out as a C string, so a saved title without an ending zero is cut
    // here.
    p.header.title[kPositionTitleSize - 1] = 0;
    const int32_t size = p.header.codeSize;
    // The limit holds for the sum over all positions: after 79,872 bytes only 128 are left, and a
    // further 256 are refused. Load therefore never asks the pool for more than its whole size.
    if (!in.ok() || size < 0 || size > kCodePoolBytes - codeBytes) return refuse("Positionscode");
    if (!in.Count(size, 1)) return refuse("Positionscode");
    p.code.resize(static_cast<size_t>(size));
    in.Read(p.code.data(), size);
    codeBytes += size;
  }
  return in.ok() || refuse("Positionen");
}

// Reads the group count, then for each group its name, entry count and raw entries. Groups past
// the count stay empty, and Load moves those over too, which empties the campaign's own.
bool read_groups(ByteReader& in, LoadedCampaign& l) {
  l.groupCount = in.ReadInt32();
  if (!in.ok() || l.groupCount < 0 || l.groupCount > kShopGroups) return refuse("Gruppen");
  for (int g = 0; g < l.groupCount; ++g) {
    in.Read(l.groupNames[g], kShopGroupNameSize);
    l.groupNames[g][kShopGroupNameSize - 1] = 0;
    const int32_t n = in.ReadInt32();
    // The count has to be accepted before it sizes the vector, so a refused number allocates
    // nothing.
    if (!in.Count(n, sizeof(ShopEntry))) return refuse("Gruppe");
    l.groups[g].resize(static_cast<size_t>(n));
    in.Read(l.groups[g].data(), static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(ShopEntry)));
    for (ShopEntry& e : l.groups[g]) e.text[sizeof e.text - 1] = 0;
  }
  return in.ok() || refuse("Gruppen");
}

// The reads follow the order of the appends in Save; a field added to one must be added at the
// same place in the other. The head comes first because its counts are checked before they size or
// index anything.
bool read_block(ByteReader& in, LoadedCampaign& l) {
  in.Read(&l.head, sizeof l.head);
  if (!in.ok()) return refuse("Kopf");
  const CampaignHead& h = l.head;
  if (h.positionCount < 0 || h.positionCount > kMaxPositions) return refuse("Positionen");
  if (h.activeArmy < 0 || h.activeArmy >= kArmySlots) return refuse("Aktive Armee");
  // A campaign with positions stands on one of them.
  if (h.currentIndex < 0 || h.currentIndex >= h.positionCount) return refuse("Position");
  if (h.sequenceCount < 0 || h.sequenceCount > kMaxSequences) return refuse("Sequenzen");
  // The flags of all slots stand before the positions but the armies after them, so the flags are
  // kept until the loop below. A slot with flag 0 has no bytes in the block and stays null.
  int32_t present[kArmySlots];
  for (int32_t& flag : present) flag = in.ReadInt32();
  if (!read_positions(in, l)) return false;
  for (int slot = 0; slot < kArmySlots; ++slot) {
    if (present[slot] == 0) continue;
    l.armies[slot] = std::make_unique<CArmy>(0, "");
    if (!read_army_block(in, *l.armies[slot])) return refuse("Armee");
  }
  in.Read(l.screenMenu, sizeof l.screenMenu);
  l.screenMenu[kScreenMenuSize - 1] = 0;
  if (!read_groups(in, l)) return false;
  const int32_t points = in.ReadInt32();
  if (!in.Count(points, sizeof(MapMark))) return refuse("Kartenpfad");
  l.mapPath.resize(static_cast<size_t>(points));
  in.Read(l.mapPath.data(), static_cast<int64_t>(points) * static_cast<int64_t>(sizeof(MapMark)));
  in.Read(l.levelPath, sizeof l.levelPath);
  l.levelPath[kCampaignLevelPathSize - 1] = 0;
  return in.ok() || refuse("Ende");
}

}  // namespace

// Without positions nothing is appended, not even the tag; read_block would refuse such a block,
// since no currentIndex lies below a count of 0.
void CCampaign::Save(std::vector<uint8_t>* out) const {
  if (positionCount <= 0) return;
  const int32_t count = std::min(positionCount, kMaxPositions);
  append_bytes(out, kTag, kTagBytes);
  append_bytes(out, static_cast<const CampaignHead*>(this), sizeof(CampaignHead));
  for (const auto& army : armies) append_int32(out, army ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    const CampaignPosition& p = positions[i];
    append_bytes(out, static_cast<const CampaignPositionHeader*>(&p), sizeof(CampaignPositionHeader));
    // The header's size always matches the bytes that follow, code or not.
    if (p.codeSize > 0 && p.code) append_bytes(out, p.code, static_cast<size_t>(p.codeSize));
    // read_positions takes codeSize bytes after the header whether or not there was code, so zeros
    // keep the next header in its place.
    if (p.codeSize > 0 && !p.code) out->resize(out->size() + static_cast<size_t>(p.codeSize), 0);
  }
  for (const auto& army : armies)
    if (army) army->Save(out);
  append_bytes(out, screenMenu, sizeof screenMenu);
  append_int32(out, groupCount);
  for (int g = 0; g < std::min(groupCount, kShopGroups); ++g) {
    append_bytes(out, groupNames[g], kShopGroupNameSize);
    append_int32(out, static_cast<int32_t>(groups[g].size()));
    append_bytes(out, groups[g].data(), groups[g].size() * sizeof(ShopEntry));
  }
  append_int32(out, static_cast<int32_t>(mapPath.size()));
  append_bytes(out, mapPath.data(), mapPath.size() * sizeof(MapMark));
  append_bytes(out, selectedLevelPath, kCampaignLevelPathSize);
}

// Returns 0 when the bytes don't start with the tag (in any letter case), kSaveBlockDamaged when a
// check fails, else the length of the block with its tag, from which the caller can find what
// follows. With `apply` false it stops after the checks; the campaign is unchanged then, as it is
// after a refusal.
int64_t CCampaign::Load(const uint8_t* bytes, int64_t size, bool apply) {
  if (!bytes || size < kTagBytes || strncasecmp(reinterpret_cast<const char*>(bytes), kTag, kTagBytes) != 0) return 0;
  ByteReader in(bytes + kTagBytes, size - kTagBytes);
  auto loaded = std::make_unique<LoadedCampaign>();
  if (!read_block(in, *loaded)) return kSaveBlockDamaged;
  if (!apply) return kTagBytes + in.Taken();

  // The heap and the map picture stay: the block holds no picture.
  ForgetArmiesAndShops();
  static_cast<CampaignHead&>(*this) = loaded->head;
  heapSlot.raw = 0;
  // Clears all kMaxPositions records, not just the new count, so that none past it keeps a pointer
  // to the former campaign's code.
  for (int i = 0; i < kMaxPositions; ++i) positions[i].Clear();
  for (int i = 0; i < positionCount; ++i) {
    CampaignPosition& p = positions[i];
    // Called for `defined`, which is not part of the saved header. It must come before the
    // header's assignment, which replaces the title and id set here.
    p.Init(0, " ");
    static_cast<CampaignPositionHeader&>(p) = loaded->positions[static_cast<size_t>(i)].header;
    const std::vector<uint8_t>& code = loaded->positions[static_cast<size_t>(i)].code;
    // Takes the stored size as it is. SetCode would add a step again, so 256 bytes would become
    // 512 with each load and codeSize would grow.
    p.code = code.empty() ? nullptr : take_code_space(static_cast<int32_t>(code.size()));
    if (p.code) std::memcpy(p.code, code.data(), code.size());
  }
  for (int slot = 0; slot < kArmySlots; ++slot) armies[slot] = std::move(loaded->armies[slot]);
  std::memcpy(screenMenu, loaded->screenMenu, sizeof screenMenu);
  groupCount = loaded->groupCount;
  std::memcpy(groupNames, loaded->groupNames, sizeof groupNames);
  for (int g = 0; g < kShopGroups; ++g) groups[g] = std::move(loaded->groups[g]);
  mapPath = std::move(loaded->mapPath);
  std::memcpy(selectedLevelPath, loaded->levelPath, kCampaignLevelPathSize);
  return kTagBytes + in.Taken();
}
