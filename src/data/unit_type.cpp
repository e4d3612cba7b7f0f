/*
 * Reads a unit type from the archive or a loose file into the shared unitTemplate and fills the
 * caller's buffers on the way. read_unit_type picks the source by id; read_body walks the part of
 * the layout both sources share, the source's own function reads the tail, and finish_template
 * adjusts the values and copies them out. Each read starts where the last one ended, so a part
 * that is not wanted must still be skipped. The unit windows attached here are released by
 * free_unit_graphics.
 */
#include "data/unit_type.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/world_lock.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/join_path.h"
#include "data/unit_graphics.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/last_error.h"
#include "platform/sys/mapping.h"
#include "platform/sys/paths.h"

Troop unitTemplate;

namespace {

constexpr int kHeroGroupClass = 162;

// Sequential reads from an archive entry or a unit file; bytes past the end of the data read as 0.
class UnitReader {
 public:
  UnitReader(GHLibClass* lib, int64_t pos) : lib_(lib), pos_(pos) {}
  explicit UnitReader(std::FILE* file) : file_(file) {}

  // Clears dst first and then copies what the source has, so a short source leaves zeros at the
  // end. The position moves on by the full n even then, which keeps later fields at their places
  // in the layout.
  void read(void* dst, size_t n) {
    std::memset(dst, 0, n);
    if (lib_ && lib_->dataView) {
      if (pos_ < lib_->dataSize) {
        const size_t have = std::min<size_t>(n, static_cast<size_t>(lib_->dataSize - pos_));
        std::memcpy(dst, lib_->dataView + pos_, have);
      }
    } else if (lib_) {
      lib_->read_data(static_cast<uint64_t>(pos_), dst, n);
    } else if (file_ && std::fseek(file_, static_cast<long>(pos_), SEEK_SET) == 0) {
      (void)std::fread(dst, 1, n, file_);
    }
    pos_ += static_cast<int64_t>(n);
  }
  int read16() {
    uint8_t b[2];
    read(b, 2);
    return read_le16(b);
  }
  // Only moves the position; a file is not touched until the next read, which seeks there itself.
  void skip(int64_t n) { pos_ += n; }
  int64_t pos() const { return pos_; }

 private:
  GHLibClass* lib_ = nullptr;
  std::FILE* file_ = nullptr;
  int64_t pos_ = 0;
};

// The ten 32-bit animation words start at byte 28 of a figure; d = 9 reads bytes 64..67, the last
// of its 68.
bool has_anim(const uint8_t* figure68, int d) { return read_le32(figure68 + 28 + 4 * d) != 0; }

// Template, figures and animation records (items 1..5 of the layout) and the 160 trailing bytes
// of an archive entry. `figs` receives the n figures (68 bytes each, 108 apart). False when the
// figure count does not fit the 20-figure buffers.
bool read_body(UnitReader& in, uint8_t* anims, uint8_t* figureSlots, uint8_t (&figs)[kMaxTroopFigures][108]) {
  in.read(&unitTemplate, sizeof unitTemplate);
  const int n = in.read16();
  // By now the template has been overwritten, so a refused entry still changes unitTemplate.
  if (n > kMaxTroopFigures) return false;
  std::memset(figs, 0, sizeof figs);
  for (int c = 0; c < n; ++c) {
    in.read(figs[c], kFigureBytes);
    // The slots are 108 bytes apart because the 68 figure bytes can be followed by a 40-byte hero
    // extension.
    if (figureSlots) std::memcpy(figureSlots + c * 108, figs[c], kFigureBytes);
  }
  unitTemplate.figureCount = static_cast<uint8_t>(n);
  const int m = in.read16();
  if (!anims) {
    // The records are passed over even without a buffer, because the caller goes on reading the
    // data behind them.
    in.skip(static_cast<int64_t>(m) * kAnimRecordBytes);
    return true;
  }
  // Slots that get no record keep a direction count of 0, which marks an animation that does not
  // exist.
  std::memset(anims, 0, kAnimBufferBytes);
  int left = m;
  for (int c = 0; c < n; ++c)
    for (int d = 0; d < kPlainAnimSlots && left > 0; ++d)
      if (has_anim(figs[c], d)) {
        in.read(anim_record(anims, c, d), kAnimRecordBytes);
        --left;
      }
  // Passes over records that no figure claims: with m = 12 and 10 marked slots, 2 records or 2478
  // bytes are skipped.
  in.skip(static_cast<int64_t>(left) * kAnimRecordBytes);
  return true;
}

void read_hero_extensions(UnitReader& in, uint8_t* anims, uint8_t* figureSlots, uint8_t (&figs)[20][108], int n) {
  for (int c = 0; c < n; ++c) {
    if (figs[c][0] != kHeroClassLetter) continue;
    uint8_t* slot = figureSlots + c * 108;
    // The extension lands right behind the figure's 68 bytes. Its ten words mark the hero slots,
    // so a non-zero word 3 puts the next record in slot 13.
    in.read(slot + kFigureBytes, kHeroExtensionBytes);
    for (int d = 0; d < kPlainAnimSlots; ++d)
      if (read_le32(slot + kFigureBytes + 4 * d) != 0)
        in.read(anim_record(anims, c, kPlainAnimSlots + d), kAnimRecordBytes);
    slot[0] = kHeroClassLetter;
    // One hero figure turns the whole template into the hero class, and finish_template then gives
    // that class letter to each of its figures.
    unitTemplate.troopClass = kHeroClassLetter;
  }
}

// Attaches the unit file's graphics block (from the reader's position to the end) to the slot.
void attach_unit_block(UnitReader& in, std::FILE* file, int slot, int id) {
  in.skip(kUnitFileSkippedBytes);
  if (slot < 0 || slot >= kTroopSlots) return;
  if (share_unit_window(slot, id)) return;
  if (std::fseek(file, 0, SEEK_END) != 0) return;
  const long end = std::ftell(file);
  // The block runs from the reader's position to the end of the file; a file that stops earlier
  // gives a size of 0 or less and no window.
  const int64_t size = end - in.pos();
  if (size <= 0 || !levelHeap) return;
  auto* block = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(size)));
  if (!block) return;
  // The read seeks back to the reader's own position, so the seek to the end above does no harm.
  in.read(block, static_cast<size_t>(size));
  LibWindow& w = unitmem[slot];
  w.data = block;
  w.offset = static_cast<int32_t>(end - size);
  w.size = static_cast<int32_t>(size);
  // The kind tells free_unit_graphics to return this memory to levelHeap instead of unmapping a
  // view.
  w.kind = LIB_WINDOW_UNIT_BLOCK;
  unitGraphicsBytes += w.size;
}

// Tries the save folder before c:, so a file there wins. The caller closes the returned file.
std::FILE* open_unit_file(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "Unit%d.dat", id);
  const std::string inSave = join_path(saveDir, name);
  std::snprintf(name, sizeof name, "c:\\Unit%d.dat", id);
  for (const std::string& path : {inSave, std::string(name)}) {
    if (std::FILE* f = std::fopen(plat::host_path(path).string().c_str(), "rb")) return f;
  }
  return nullptr;
}

int side_bonus(int side) {
  switch (side) {
    case 1: return 0;
    case 3: return 200;
    case 4: return 400;
    default: return 600;
  }
}

// Steps 4..7: the values every source shares.
void finish_template(int id, Troop* copy, uint8_t* figureSlots) {
  Troop& t = unitTemplate;
  t.unitTypeId = static_cast<uint16_t>(id);
  strip_text_quotes(t.name, sizeof t.name);
  strip_text_quotes(t.text, sizeof t.text);
  // A stored value of 12 becomes 212 for side 3. The template is read afresh before each call, so
  // the bonus does not add up over repeated reads.
  t.unitValue229 = static_cast<uint16_t>(t.unitValue229 + side_bonus(t.side));
  if (t.hitPoints == 0) t.hitPoints = 25;
  if (figureSlots) {
    for (int c = 0; c < t.figureCount; ++c) {
      auto* f = reinterpret_cast<Figure*>(figureSlots + c * 108);
      // Comes before the test for 255 and 254: in a hero troop those letters are replaced first
      // and no longer set the move flag.
      if (t.troopClass == kHeroClassLetter) f->classLetter = kHeroClassLetter;
      if (f->classLetter == 255 || f->classLetter == 254) t.moveFlags |= 1;
      if (t.size == 0) t.size = 2;
      f->height = t.size;
      f->hp = static_cast<int16_t>(t.hitPoints);
      f->meleeCooldown = 0;
      f->actionTimer = 0;
      f->reload = 0;
    }
  }
  // Copied last, so that the caller gets the adjusted values, including those changed in the
  // figure loop.
  if (copy) std::memcpy(copy, &t, sizeof t);
}

// The archive entry of a unit type, checked to hold at least a template within the data.
bool archive_entry(int id, KeyEntry* e) {
  if (!unitLib || id < 0 || id >= unitLib->entry_count() || !unitLib->lookup_key(id, e)) return false;
  return e->offset >= 0 && e->length >= static_cast<int32_t>(sizeof(Troop)) &&
         static_cast<int64_t>(e->offset) + e->length <= unitLib->dataSize;
}

Troop* read_from_archive(int id, uint8_t* anims, uint8_t* figureSlots) {
  KeyEntry e{};
  if (!archive_entry(id, &e)) return nullptr;
  UnitReader in(unitLib, e.offset);
  uint8_t figs[kMaxTroopFigures][108];
  if (!read_body(in, anims, figureSlots, figs)) return nullptr;
  in.skip(kUnitEntryTrailerBytes);
  // Needs both buffers, since the extensions go into the figure slots and their records into the
  // animation buffer.
  if (figureSlots && anims) read_hero_extensions(in, anims, figureSlots, figs, unitTemplate.figureCount);
  return &unitTemplate;
}

Troop* read_from_unit_file(int slot, int id, uint8_t* anims, uint8_t* figureSlots, int flags) {
  std::FILE* file = open_unit_file(id);
  if (!file) return nullptr;
  UnitReader in(file);
  uint8_t figs[kMaxTroopFigures][108];
  const bool ok = read_body(in, anims, figureSlots, figs);
  if (ok) {
    for (int i = 0; i < 2; ++i) {
      uint8_t set[kUnitSoundSetBytes];
      // Both sets are read in file order, the one for soundSetSingle first; this also brings the
      // reader to the bytes before the graphics block.
      in.read(set, sizeof set);
      dataHooks.storeUnitSoundSet(i == 0 ? unitTemplate.soundSetSingle : unitTemplate.soundSet, set);
    }
    if (flags & UNIT_READ_GRAPHICS) attach_unit_block(in, file, slot, id);
  }
  std::fclose(file);
  return ok ? &unitTemplate : nullptr;
}

bool starts_with_nocase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

}  // namespace

Troop* read_unit_type(int slot, int id, Troop* copy, uint8_t* anims, uint8_t* figureSlots, int flags) {
  WorldLockGuard lock(worldLock);
  if (id < 0) return nullptr;
  Troop* t = id < kFirstUnitFileId ? read_from_archive(id, anims, figureSlots)
                                   : read_from_unit_file(slot, id, anims, figureSlots, flags);
  if (!t) return nullptr;
  finish_template(id, copy, figureSlots);
  // A null result for want of the flag undoes nothing: the template, the copy and the buffers have
  // been filled.
  return (flags & UNIT_READ_TEMPLATE) ? t : nullptr;
}

bool read_archive_template(int id, Troop* out) {
  WorldLockGuard lock(worldLock);
  KeyEntry e{};
  if (!archive_entry(id, &e)) return false;
  // Reads straight into `out`, so unitTemplate keeps its contents and finish_template's changes
  // are not applied.
  UnitReader in(unitLib, e.offset);
  in.read(out, sizeof *out);
  return true;
}

bool load_mounted_hero_animations(int slot, uint8_t* dest) {
  WorldLockGuard lock(worldLock);
  if (slot < 0 || slot >= kTroopSlots || !troops[slot] || !dest || !unitLib) return false;
  const Troop& t = *troops[slot];
  const bool heroLike =
      t.unitKind == 34 || t.troopClass == 36 || t.troopClass == 20 || t.troopClass == 21 || t.troopClass == 100;
  if (t.fullStrength != 1 || !heroLike || t.unitTypeId >= kFirstUnitFileId) return false;
  const int next = t.unitTypeId + 1;
  KeyEntry e{};
  if (next >= unitLib->entry_count() || !unitLib->lookup_key(next, &e) || e.offset < 0) return false;
  UnitReader in(unitLib, e.offset);
  Troop mounted;
  in.read(&mounted, sizeof mounted);
  mounted.name[sizeof mounted.name - 1] = 0;
  // One byte longer than the field, so a name that fills it completely still ends in a zero.
  char troopName[sizeof t.name + 1] = {};
  std::memcpy(troopName, t.name, sizeof t.name);
  if (!starts_with_nocase(mounted.name, troopName) || !std::strstr(mounted.name, "beritten") ||
      mounted.groupClass != kHeroGroupClass)
    return false;
  in.read16();  // figure count
  uint8_t first[kFigureBytes];
  in.read(first, sizeof first);
  in.read16();  // animation count
  // Records in the entry are packed, but in `dest` each goes to its own slot number; slots without
  // an animation are left untouched.
  for (int d = 0; d < kPlainAnimSlots; ++d)
    if (has_anim(first, d)) in.read(dest + static_cast<size_t>(d) * kAnimRecordBytes, kAnimRecordBytes);
  return true;
}

void free_unit_graphics() {
  WorldLockGuard lock(worldLock);
  for (int s = 0; s < kTroopSlots; ++s) {
    LibWindow& w = unitmem[s];
    if (!w.data) continue;
    if (w.kind == LIB_WINDOW_MAPPED) {
      if (grfmap) grfmap->unmap_view(w.data);
    } else if (levelHeap) {
      plat::heap_free(levelHeap, const_cast<uint8_t*>(w.data));
    }
    const LibWindow gone = w;
    // Clears the copies of a shared window before the loop reaches them, or the same memory would
    // be released again. If slots 3, 7 and 12 share one, slot 3 releases it and 7 and 12 are
    // emptied. Earlier slots need no look, as they are already empty.
    for (int later = s + 1; later < kTroopSlots; ++later) {
      LibWindow& o = unitmem[later];
      if (o.data == gone.data && o.offset == gone.offset && o.size == gone.size) o = LibWindow{};
    }
    w = LibWindow{};
  }
}

void strip_text_quotes(char* text, size_t size) {
  const size_t len = strnlen(text, size);
  if (len == 0 || text[0] != '"') return;
  // The text "Ritter" with its quotes has length 8 and keeps 6 characters; a lone quote keeps 0
  // and leaves an empty field.
  const size_t keep = len >= 2 ? len - 2 : 0;
  std::memmove(text, text + 1, keep);
  std::memset(text + keep, 0, size - keep);
}

void reset_unit_template() { unitTemplate = Troop{}; }
