/*
 * Turns animation records into frame tables and points the animation fields of figures at them.
 * The four bind functions differ in how they name the figure and where the sprites come from, but
 * all end in bind_slot, which reuses a table already listed under the record's id or builds one
 * and appends it. The list holds bare pointers into levelHeap, so its entries are valid only as
 * long as that heap and must be dropped with reset_anim_cache when it goes. Roster picture tables
 * share the same layout but bypass the list.
 */
#include "data/anim_cache.h"

#include <algorithm>
#include <cstring>

#include "battle/troops/troop_tables.h"
#include "data/lib_sprite.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "platform/sys/byte_order.h"

int16_t animCacheCount = 0;
int16_t animCacheIds[kAnimCacheSize];
uint8_t* animCacheTables[kAnimCacheSize];

namespace {

int16_t rec16(const uint8_t* record, int at) { return static_cast<int16_t>(read_le16(record + at)); }

constexpr uint8_t kHeroSetMark = 8;  // figure marks bit: the record carries the hero set

// The animation field of a slot: anims for 0..9, the hero set for 10..19 of a hero record.
Addr32* slot_field(Figure& f, int slot, bool heroRecord) {
  if (slot < kPlainAnimSlots) return &f.anims[slot];
  // The cast is valid only for a record that really is a HeroFigure, since anims2 is not part of a
  // plain Figure; a wrong heroRecord would write into foreign memory.
  return heroRecord ? &reinterpret_cast<HeroFigure&>(f).anims2[slot - kPlainAnimSlots] : nullptr;
}

const LibWindow* troop_window(int troopSlot) {
  // A bad troop slot yields an empty window instead of null, because null would make
  // build_frame_table read from the data view.
  static const LibWindow none{};
  return troopSlot >= 0 && troopSlot < kTroopSlots ? &unitmem[troopSlot] : &none;
}

// The one binding every variant shares; `window` null takes the sprites from the data view.
void bind_slot(Figure& f, int slot, bool heroRecord, const uint8_t* record, const LibWindow* window) {
  if (slot < 0 || slot >= kAnimSlots) return;
  // Flags and frame restart before the field is looked up, so they are cleared even when a plain
  // figure is asked for a hero slot and nothing is bound.
  f.figureFlags = 0;
  f.animFrame = 0;
  if (animCacheCount == 0) std::fill(std::begin(animCacheIds), std::end(animCacheIds), int16_t{0});
  Addr32* field = slot_field(f, slot, heroRecord);
  if (!field) return;
  const int16_t id = rec16(record, kAnimId);
  // Ids of 0 or below are never looked up, yet they are appended below, so each such binding takes
  // an entry of its own.
  if (id > 0)
    for (int k = 0; k < animCacheCount; ++k)
      if (animCacheIds[k] == id) {
        field->set(animCacheTables[k]);
        return;
      }
  uint8_t* table = nullptr;
  // The borrowed table is then listed under this record's own id: id 57 with 0 directions stores
  // entry 0's pointer again, and the next bind of 57 finds it directly.
  if (rec16(record, kAnimDirections) == 0) {
    table = animCacheCount > 0 ? animCacheTables[0] : nullptr;
  } else {
    table = build_frame_table(record, window);
  }
  field->set(table);
  // With the list full the figure still gets its table, but it is not remembered and a later bind
  // of the id builds another. A null table is listed too, so a shape without a table is not tried
  // again.
  if (animCacheCount < kAnimCacheSize) {
    animCacheIds[animCacheCount] = id;
    animCacheTables[animCacheCount] = table;
    ++animCacheCount;
  }
}

Figure* table_figure(int figure) { return figure >= 0 && figure < kFigureSlots ? figures[figure] : nullptr; }

bool record_holds_hero_set(const Figure& f) {
  return f.classLetter == kHeroClassLetter || (f.figureMarks & kHeroSetMark);
}

// The record's shape by its largest frame count, and a zeroed table of it (kind and first frame
// count set); null for a shape without a table.
uint8_t* new_table(const uint8_t* record, FrameTableShape* shape) {
  const int dirs = rec16(record, kAnimDirections);
  // The limit on directions comes first because it bounds the reads of the frame counts below.
  if (dirs <= 0 || dirs > kAnimMaxDirections || !levelHeap) return nullptr;
  int largest = 0;
  for (int i = 0; i < dirs; ++i) largest = std::max<int>(largest, rec16(record, kAnimFrames + 2 * i));
  *shape = frame_table_shape(dirs, largest);
  if (shape->kind == 0) return nullptr;
  auto* table = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(shape->bytes), true));
  if (!table) return nullptr;
  table[0] = static_cast<uint8_t>(shape->kind);
  table[1] = static_cast<uint8_t>(rec16(record, kAnimFrames));
  return table;
}

void put_sprite(uint8_t* table, const FrameTableShape& shape, int i, int j, const uint8_t* sprite) {
  Addr32 p{};
  p.set(sprite);
  // The pointers start at offset 2 and so are not aligned, hence the memcpy. With 6 places,
  // direction 2, frame 3 lies at 2 + (2 * 6 + 3) * 4 = 62.
  std::memcpy(table + 2 + (i * shape.places + j) * 4, &p, 4);
}

int32_t frame_id(const uint8_t* record, int i, int j) {
  // Each direction has a row of 96 bytes, room for 24 ids; direction 1, frame 2 is 104 bytes past
  // kAnimFrameIds.
  return static_cast<int32_t>(read_le32(record + kAnimFrameIds + 96 * i + 4 * j));
}

// A roster picture's sprite read from grfmap's files into the level heap; a sprite that reaches
// past its entry is freed again and gives none.
const uint8_t* read_picture_sprite(int32_t id) {
  if (!grfmap) return nullptr;
  int32_t length = 0;
  uint8_t* payload = grfmap->read_entry(id, levelHeap, kGraphicTag, &length);
  if (!payload) return nullptr;
  if (checked_lib_sprite(grfmap, id, payload, length)) return payload;
  // The block begins at the entry's head, kLibHeadSize before the payload, and that start is what
  // must be freed.
  plat::heap_free(levelHeap, payload - kLibHeadSize);
  return nullptr;
}

}  // namespace

FrameTableShape frame_table_shape(int d, int f) {
  // Two head bytes plus 4 bytes per place: 6 directions of 3 places take 2 + 6 * 3 * 4 = 74.
  auto make = [](int kind, int dirs, int places) { return FrameTableShape{kind, places, 2 + dirs * places * 4}; };
  if (d == 6 && f == 1) return make(2, 6, 1);
  if (d == 6 && f <= 2) return make(3, 6, 2);
  if (d == 6 && f == 3) return make(4, 6, 3);
  if (d == 6 && f >= 4 && f <= 6) return make(5, 6, 6);
  if (d == 6 && f >= 7 && f <= 12) return make(11, 6, 12);
  if (d == 12 && f <= 6) return make(13, 12, 6);
  if (d == 8 && f <= 12) return make(10, 8, 12);
  if (d == 12 && f >= 7 && f <= 12) return make(14, 12, 12);
  return {0, 0, 0};
}

uint8_t* build_frame_table(const uint8_t* record, const LibWindow* window) {
  FrameTableShape shape{};
  uint8_t* table = new_table(record, &shape);
  if (!table) return nullptr;
  const int dirs = rec16(record, kAnimDirections);
  for (int i = 0; i < dirs; ++i) {
    // Kind 2 fills its single place even in a direction whose count is 0. Otherwise a negative
    // count means no frames, and the largest count chose the shape, so j stays below places.
    const int frames = shape.kind == 2 ? 1 : std::max<int>(0, rec16(record, kAnimFrames + 2 * i));
    for (int j = 0; j < frames; ++j) {
      const int32_t id = frame_id(record, i, j);
      int32_t length = 0;
      const uint8_t* entry = !grfmap  ? nullptr
                             : window ? grfmap->get_entry_in(id, nullptr, window, &length)
                                      : grfmap->get_entry(id, nullptr, &length);
      put_sprite(table, shape, i, j, sprite_bytes(checked_lib_sprite(grfmap, id, entry, length)));
    }
  }
  return table;
}

uint8_t* build_picture_table(const uint8_t* record) {
  FrameTableShape shape{};
  const int dirs = rec16(record, kAnimDirections);
  if (dirs != 6 && dirs != 12) return nullptr;
  uint8_t* table = new_table(record, &shape);
  if (!table) return nullptr;
  // The kind is known only once new_table has made the table, so the refusal has to free it.
  if (shape.kind == 11) {  // more than 6 frames in 6 directions: no picture
    plat::heap_free(levelHeap, table);
    return nullptr;
  }
  for (int i = 0; i < dirs; ++i) {
    const int frames = dirs == 12 ? 1 : std::max<int>(0, rec16(record, kAnimFrames + 2 * i));
    for (int j = 0; j < frames; ++j) put_sprite(table, shape, i, j, read_picture_sprite(frame_id(record, i, j)));
  }
  return table;
}

void bind_figure_animation(int figure, int slot, const uint8_t* record, int troopSlot) {
  if (figure < 0 || slot < 0 || !record) {
    reset_anim_cache();
    return;
  }
  // An index beyond the figure table or an empty entry does nothing and leaves the cache as it is.
  if (Figure* f = table_figure(figure))
    bind_slot(*f, slot, hero_figure(figure) != nullptr, record, troop_window(troopSlot));
}

void bind_figure_animation_record(Figure* figure, int slot, const uint8_t* record, int troopSlot) {
  if (!figure || slot < 0 || !record) {
    reset_anim_cache();
    return;
  }
  // The figure has no index to ask hero_figure about, so the record itself must tell whether it
  // holds the hero set.
  bind_slot(*figure, slot, record_holds_hero_set(*figure), record, troop_window(troopSlot));
}

void bind_figure_animation_from_archive(int figure, int slot, const uint8_t* record) {
  if (figure < 0 || slot < 0 || !record) {
    reset_anim_cache();
    return;
  }
  if (Figure* f = table_figure(figure)) bind_slot(*f, slot, hero_figure(figure) != nullptr, record, nullptr);
}

void bind_figure_animation_record_from_archive(Figure* figure, int slot, const uint8_t* record) {
  if (!figure || slot < 0 || !record) {
    reset_anim_cache();
    return;
  }
  bind_slot(*figure, slot, record_holds_hero_set(*figure), record, nullptr);
}

void bind_troop_animations(int slot, const uint8_t* anims) {
  if (slot < 0 || slot >= kTroopSlots || !troops[slot] || !anims) return;
  const Troop& t = *troops[slot];
  const int slots = member_anim_slots(t);
  // Records are found by the member's place q in the list, not by its figure number, and always 20
  // slots apart: member 2, slot 3 uses record 43.
  for (int q = 0; q < t.figureCount && q < kMaxTroopFigures; ++q)
    for (int s = 0; s < slots; ++s)
      if (figure_anim_mark(t.figureList[q], s))
        bind_figure_animation(t.figureList[q], s, anims + (static_cast<size_t>(q) * kAnimSlots + s) * kAnimRecordBytes,
                              slot);
}

void reset_anim_cache() {
  // Only the pointers are forgotten; the tables stay allocated on levelHeap.
  animCacheCount = 0;
  std::fill(std::begin(animCacheIds), std::end(animCacheIds), int16_t{0});
  std::fill(std::begin(animCacheTables), std::end(animCacheTables), nullptr);
}
