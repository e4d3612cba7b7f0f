#include "editor/unit_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/formation_layout.h"
#include "editor/unit_views.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

std::vector<Troop> unitTypes;
std::vector<Figure> unitTypeFigures;
int32_t unitTypeCount = 0;
std::vector<UnitExtraInfo> unitExtraInfo;
std::vector<int32_t> unitViewAll;

namespace {

constexpr size_t kExtraUnitGapBytes = 224 + 16384;
constexpr uint8_t kNoGraphicsFigure = 255;

// A bounded reader over one unit entry.
struct Cursor {
  const uint8_t* at;
  const uint8_t* end;
  bool take(void* out, size_t n) {
    if (static_cast<size_t>(end - at) < n) return false;
    std::memcpy(out, at, n);
    at += n;
    return true;
  }
  const uint8_t* skip(size_t n) {
    if (static_cast<size_t>(end - at) < n) return nullptr;
    const uint8_t* p = at;
    at += n;
    return p;
  }
};

struct Loader {
  int32_t nextType = 0;
  int32_t nextFigure = 1;
  int dropped = 0;
};

struct PendingRecord {
  int figure;
  int slot;
  const uint8_t* record;
};

// Reads one type into slot loader.nextType; the animation records it names, or false when the
// entry is not whole or the tables are full.
bool read_unit(Cursor& c, Loader& l, std::vector<PendingRecord>& records) {
  if (l.nextType >= kUnitTypeSlots) return false;
  Troop& t = unitTypes[static_cast<size_t>(l.nextType)];
  int16_t figures = 0;
  uint8_t count[2];
  if (!c.take(&t, sizeof t) || !c.take(count, 2)) return false;
  figures = static_cast<int16_t>(read_le16(count));
  if (figures < 0 || figures > kMaxTroopFigures || l.nextFigure + figures > kUnitFigureSlots) return false;
  std::vector<int> indices;
  for (int j = 0; j < figures; ++j) {
    const int f = l.nextFigure + j;
    if (!c.take(&unitTypeFigures[static_cast<size_t>(f)], sizeof(Figure))) return false;
    t.figureList[j] = static_cast<uint16_t>(f);
    indices.push_back(f);
  }
  l.nextFigure += figures;
  if (!c.skip(2)) return false;
  const int used = std::min<int>(t.figureCount, figures);
  for (int j = 0; j < used; ++j) {
    Figure& fig = unitTypeFigures[static_cast<size_t>(indices[static_cast<size_t>(j)])];
    for (int s = 0; s < kFigureAnimationSlots; ++s) {
      if (fig.anims[s].raw == 0) continue;
      const uint8_t* r = c.skip(kAnimationRecordBytes);
      if (!r) return false;
      fig.animFrame = 0;
      fig.figureFlags = 0;
      records.push_back({indices[static_cast<size_t>(j)], s, r});
    }
  }
  return true;
}

void decode_all(const std::vector<PendingRecord>& records, const UnitGraphics& graphics) {
  for (const PendingRecord& r : records) decode_unit_view(r.figure, r.slot, r.record, graphics);
}

void accept_type(Loader& l, const LoadProgress& progress, const char* format) {
  unitViewAll.push_back(l.nextType);
  char text[128];
  Troop& t = unitTypes[static_cast<size_t>(l.nextType)];
  layout_formation(t, unitTypeFigures, libraryFormation);
  const std::string name(t.name, strnlen(t.name, sizeof t.name));  // the stored name need not end
  std::snprintf(text, sizeof text, format, name.c_str());
  if (progress) progress(text);
  ++l.nextType;
  ++unitTypeCount;
}

void load_archive_types(Loader& l, const LoadProgress& progress) {
  std::vector<uint8_t> key, data;
  if (!plat::read_file(artFolder + "new_unit.dat", data) || !plat::read_file(artFolder + "new_unit.key", key)) return;
  for (size_t k = 0; k + 8 <= key.size(); k += 8) {
    const int64_t offset = static_cast<int32_t>(read_le32(&key[k]));
    if (offset < 0 || static_cast<uint64_t>(offset) >= data.size()) continue;
    Cursor c{data.data() + offset, data.data() + data.size()};
    std::vector<PendingRecord> records;
    if (!read_unit(c, l, records)) {
      unitTypes[static_cast<size_t>(std::min(l.nextType, kUnitTypeSlots - 1))] = Troop{};
      ++l.dropped;
      continue;
    }
    decode_all(records, UnitGraphics{});
    if (check_unit_type(l.nextType))
      accept_type(l, progress, "Einheiten laden: %s");
    else
      unitTypes[static_cast<size_t>(l.nextType)] = Troop{};
  }
}

void load_extra_units(Loader& l, const LoadProgress& progress) {
  for (const plat::FindEntry& found : plat::find_files(saveFolder + "unit*.dat")) {
    std::vector<uint8_t> file;
    if (!plat::read_file(saveFolder + found.name, file)) continue;
    int id = 0;
    std::sscanf(found.name.c_str() + 4, "%i", &id);
    Cursor c{file.data(), file.data() + file.size()};
    std::vector<PendingRecord> records;
    if (!read_unit(c, l, records) || !c.skip(kExtraUnitGapBytes)) {
      ++l.dropped;
      continue;
    }
    UnitExtraInfo info{l.nextType, static_cast<int16_t>(id), {c.at, c.end}, c.at - file.data()};
    unitExtraInfo.push_back(std::move(info));
    // The records point into `file`; the sprites into the kept block.
    const UnitExtraInfo& kept = unitExtraInfo.back();
    decode_all(records, UnitGraphics{kept.block.data(), kept.block.size(), kept.blockPosition});
    accept_type(l, progress, "Extraeinheiten laden: %s");
  }
}

}  // namespace

int check_unit_type(int32_t t) {
  if (t < 0 || static_cast<size_t>(t) >= unitTypes.size()) return 0;
  const Troop& type = unitTypes[static_cast<size_t>(t)];
  for (int j = 0; j < type.figureCount && j < kMaxTroopFigures; ++j) {
    const size_t f = type.figureList[j];
    if (f == 0 || f >= unitTypeFigures.size()) return 0;
    if (unitTypeFigures[f].classLetter == kNoGraphicsFigure) continue;
    const UnitView* v = figureViews[f][0];
    if (!v || !v->sprites[0]) return 0;
    if (sprite_width(*v->sprites[0]) == 0 && sprite_height(*v->sprites[0]) == 0) return 0;
  }
  return 1;
}

void free_unit_library() {
  free_unit_views();
  unitTypes.clear();
  unitTypes.shrink_to_fit();
  unitTypeFigures.clear();
  unitTypeFigures.shrink_to_fit();
  unitTypeCount = 0;
  unitExtraInfo.clear();
  unitViewAll.clear();
}

int load_unit_library(const LoadProgress& progress) {
  free_unit_library();
  unitTypes.assign(kUnitTypeSlots, Troop{});
  unitTypeFigures.assign(kUnitFigureSlots, Figure{});
  figureViews.assign(kUnitFigureSlots, FigureViews{});
  Loader l;
  load_archive_types(l, progress);
  load_extra_units(l, progress);
  if (l.dropped > 0)
    plat::OutputDebugString("units: " + std::to_string(l.dropped) + " unit types not whole or beyond the tables\n");
  return 1;
}
