// The unit files of the editor data set: "new_unit" (one head-less entry per unit type: the 509-byte
// troop, the figures, the animation records), the "grf" archive with the figures' sprites, and the
// extra unit file "unit501.dat" that carries its own graphics block.
#include <cstring>

#include "battle/troops/troop_records.h"
#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"
#include "testdata/sprite_encoder.h"

namespace testdata::dataset {

namespace {

// Derives unit types from their index and turns them into bytes. unit_def picks name, size and
// animations, unit_bytes writes the records, and animation_record makes the sprites on the way.
// Where a sprite ends up is left to the `add` callback, which stores it and returns the number
// that goes into the record: the shared graphics archive for the archive units, a list of its own
// for the extra unit. The graphics archive can be written only after the archive units are built.
constexpr int kFigureWidth = 16;
constexpr int kFigureHeight = 24;
const char* const kKindNames[] = {"Schwertk\344mpfer",   "Speertr\344ger", "Bogensch\374tzen", "Reiter",
                                  "Armbrustsch\374tzen", "Magier"};

struct Animation {
  int directions;
  int frames;
  int id;
};

struct UnitDef {
  std::string name;
  int realm;
  int figures;
  bool hero;
  std::vector<Animation> slots;  // the used animation slots of every figure, from slot 0
  int blankFigure = -1;          // a figure marked 255, without animations
};

// Types 33 to 35 between the two ranges are ordinary. unit_def names heroes by i - 26, so the
// names run Held 1 to 6 and Held 10 to 15.
bool is_hero_type(int i) { return (i >= 27 && i <= 32) || (i >= 36 && i <= 41); }

// Sets defaults from i, then lets the special ids replace the slots, so those lines must come
// last. By the defaults type 7 is a Speerträger of realm 8 with 2 figures and one animation of 6
// directions, 3 frames and id 107.
UnitDef unit_def(int i) {
  static const int kKarreeSizes[] = {6, 7, 8, 9, 10, 12};
  static const int kSixDirectionFrames[] = {1, 2, 3, 5, 7};
  UnitDef u;
  u.hero = is_hero_type(i);
  u.name = u.hero ? "Held " + std::to_string(i - 26) : std::string(kKindNames[i % 6]) + " " + std::to_string(i);
  u.realm = 1 + i % 11;
  u.figures = u.hero ? 1 : i < 6 ? kKarreeSizes[i] : 1 + i % 6;
  u.slots = {{6, kSixDirectionFrames[i % 5], 100 + i}};
  if (i == ids::kEightDirectionUnit) u.slots = {{8, 3, 100 + i}};
  if (i == ids::kTwelveDirectionUnit) u.slots = {{12, 1, 100 + i}};
  if (i == ids::kTwoSlotUnit) u.slots = {{6, 1, 100 + i}, {6, 4, 200 + i}};
  if (i == ids::kSharedAnimationUnits[0] || i == ids::kSharedAnimationUnits[1]) u.slots = {{6, 1, 900}};
  if (i == ids::kUnitWithBlankFigure) u.blankFigure = 1;
  return u;
}

// The sprites of one animation, added to `add`; the record naming them.
template <class AddSprite>
fmt::AnimationRecord animation_record(const Animation& a, uint32_t seed, int bank, AddSprite add) {
  fmt::AnimationRecord r{};
  r.directions = static_cast<int16_t>(a.directions);
  r.animationId = static_cast<int16_t>(a.id);
  // With eight directions each has its own frame count; otherwise the first entry holds the count
  // for all.
  for (int d = 0; d < (a.directions == 8 ? 8 : 1); ++d) r.frameCounts[d] = static_cast<int16_t>(a.frames);
  for (int d = 0; d < a.directions; ++d) {
    for (int f = 0; f < a.frames; ++f) {
      SpriteShape shape{kFigureWidth, kFigureHeight, kFigureWidth / 2, kFigureHeight - 4, bank};
      // Each direction has 32 seeds, so direction 2, frame 3 uses seed + 67. More than 32 frames
      // would run into the seeds of the next direction.
      r.graphics[d][f] = add(patterned_sprite(shape, seed + static_cast<uint32_t>(d * 32 + f)));
    }
  }
  return r;
}

// One unit type's bytes: troop, figure count, figures, the skipped int16, animation records.
template <class AddSprite>
std::vector<uint8_t> unit_bytes(const UnitDef& u, int typeId, uint32_t seed, AddSprite add) {
  Troop t{};
  std::strncpy(t.name, u.name.c_str(), sizeof t.name - 1);
  t.side = static_cast<uint8_t>(u.realm);
  t.unitKind = static_cast<uint8_t>(17 + typeId % 200);
  t.troopClass = u.hero ? kHeroClassLetter : 'a';
  t.figureCount = static_cast<uint8_t>(u.figures);
  t.fullStrength = static_cast<uint8_t>(u.figures);
  t.level = 1;
  t.value = static_cast<uint16_t>(100 + typeId);
  t.hitPoints = 10;
  t.unitTypeId = static_cast<uint16_t>(typeId);
  for (int j = 0; j < u.figures; ++j) t.figureList[j] = static_cast<uint16_t>(j + 1);

  std::vector<uint8_t> out;
  put_record(out, t);
  put16(out, u.figures);
  for (int j = 0; j < u.figures; ++j) {
    Figure f{};
    f.classLetter = j == u.blankFigure ? 255 : u.hero ? kHeroClassLetter : 'a';
    // Slot s stores s + 1, which leaves 0 for a slot without an animation.
    if (j != u.blankFigure)
      for (size_t s = 0; s < u.slots.size(); ++s) f.anims[s].raw = static_cast<uint32_t>(s + 1);
    put_record(out, f);
  }
  put16(out, 0);
  // Built once for all figures, because each call adds sprites: three figures with two slots write
  // six records but add the sprites of two animations.
  std::vector<fmt::AnimationRecord> records;
  for (size_t s = 0; s < u.slots.size(); ++s)
    records.push_back(animation_record(u.slots[s], seed + static_cast<uint32_t>(s * 1024), typeId % 128, add));
  for (int j = 0; j < u.figures; ++j) {
    // A blank figure keeps its Figure record, marked 255, but has no animation records, so a
    // reader must skip it here too.
    if (j == u.blankFigure) continue;
    for (const fmt::AnimationRecord& r : records) put_record(out, r);
  }
  return out;
}

// "unit501.dat": the unit, the gap, then the graphics block (a key of file positions, then each
// graphic with its head).
std::vector<uint8_t> extra_unit_file(uint32_t seed) {
  UnitDef u{"S\366ldner", 10, 3, false, {{6, 1, 0}}};
  std::vector<std::vector<uint8_t>> sprites;
  auto add = [&sprites](std::vector<uint8_t> s) {
    sprites.push_back(std::move(s));
    return static_cast<int32_t>(sprites.size() - 1);
  };
  std::vector<uint8_t> out = unit_bytes(u, ids::kExtraUnitId, seed, add);
  out.resize(out.size() + fmt::kExtraUnitGapBytes);
  const size_t table = out.size();
  // Room for the key comes first, 8 bytes per sprite, since the file positions are known only
  // while the graphics are appended behind it.
  out.resize(table + 8 * sprites.size());
  for (size_t n = 0; n < sprites.size(); ++n) {
    // The position is that of the head, but the size leaves the head out. Index `out` anew each
    // time, as the inserts below may move its buffer.
    write_le32(&out[table + 8 * n], static_cast<uint32_t>(out.size()));
    write_le32(&out[table + 8 * n + 4], static_cast<uint32_t>(sprites[n].size()));
    const std::vector<uint8_t> head = entry_head("GRAPHIC  ");
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), sprites[n].begin(), sprites[n].end());
  }
  return out;
}

}  // namespace

void add_unit_files(Build& b) {
  GraphicsArchive grf(1);
  auto add = [&grf](std::vector<uint8_t> s) { return static_cast<int32_t>(grf.add(std::move(s))); };
  std::vector<ArchiveEntry> units;
  for (int i = 0; i < ids::kArchiveUnitTypes; ++i) {
    units.push_back({"", unit_bytes(unit_def(i), i, b.options.seed * 65537u + static_cast<uint32_t>(i) * 4096u, add)});
  }
  ArchiveImage image = build_archive(units, false);
  b.files["art/new_unit.key"] = key_bytes(image.keys);
  b.files["art/new_unit.dat"] = std::move(image.data);
  // The units are built, and their graphic numbers set, even when this option leaves the archive
  // files out.
  if (b.options.graphicsArchive) grf.write_into(b.files, "grf/grf.dat", "grf/grf.key");
  b.files["save/unit" + std::to_string(ids::kExtraUnitId) + ".dat"] = extra_unit_file(b.options.seed * 31u + 5u);
}

}  // namespace testdata::dataset
