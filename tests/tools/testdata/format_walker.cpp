/*
 * Checks binary archives and map files held in byte vectors. `read_key` turns key tables into
 * offset and length pairs; the archive walkers test ranges with `inside` before they index, and
 * pass graphics to `is_graphic` and `sprite_chain_length`. They append a text per problem to the
 * caller's list and go on, while the map functions stop with false and may leave their output
 * partly filled. A map takes two steps: `split_map` cuts off the tail, then `read_map_tail`
 * consumes it front to back, with the troop count given from outside.
 */
#include "format_walker.h"

#include <algorithm>
#include <cstring>

namespace walker {

namespace {

// Testing `at` first keeps the subtraction from wrapping, and `at + n`, which could overflow, is
// never formed. With 10 bytes, at 8 and n 3 give 3 <= 2, so the range is refused.
bool inside(const Bytes& b, size_t at, size_t n) { return at <= b.size() && n <= b.size() - at; }

uint16_t u16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

std::string where(const char* what, size_t index) { return std::string(what) + " " + std::to_string(index); }

// One sprite's rows; true when every row's runs fit its byte length and its width.
bool sprite_rows_fit(const Bytes& d, size_t at, size_t end) {
  const int width = u16(d, at), height = u16(d, at + 2);
  const bool type0 = (d[at + 9] >> 6) == 0;
  size_t p = at + 16;
  for (int y = 0; y < height; ++y) {
    if (p + 2 > end) return false;
    const size_t rowEnd = p + 2 + u16(d, p);
    if (rowEnd > end) return false;
    int pixels = 0;
    for (p += 2; p < rowEnd;) {
      const uint8_t first = d[p];
      size_t bytes = 3;
      int count = first;
      // A first byte below 0x80 is a run of that many pixels in three bytes. With the high bit
      // set, the low seven bits are the count and the run takes two bytes more than that: 0x85 is
      // 5 pixels in 7 bytes. In type 0 a second byte of 63 means 10 bytes for 4 pixels instead,
      // whatever the count said.
      if (first & 0x80) {
        count = first & 0x7f;
        if (p + 1 >= rowEnd) return false;
        const bool block = type0 && d[p + 1] == 63;
        bytes = block ? 10 : 2 + static_cast<size_t>(count);
        if (block) count = 4;
      }
      if (p + bytes > rowEnd || count == 0) return false;
      pixels += count;
      p += bytes;
    }
    if (pixels > width) return false;
  }
  return true;
}

}  // namespace

int16_t s16(const Bytes& b, size_t at) { return static_cast<int16_t>(u16(b, at)); }
int32_t s32(const Bytes& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                              static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

std::vector<Key> read_key(const Bytes& key) {
  std::vector<Key> out;
  for (size_t at = 0; at + 8 <= key.size(); at += 8) out.push_back({s32(key, at), s32(key, at + 4)});
  return out;
}

int sprite_chain_length(const Bytes& data, size_t at, size_t length) {
  if (!inside(data, at, length)) return 0;
  const size_t end = at + length;
  int count = 0;
  // The word at +10 is the distance from this sprite's start to the next, 0 for the last. Unsigned
  // and non-zero, it can only move `p` forward. A chain of exactly 64 is still accepted; a longer
  // one gives 0, as does one bad sprite anywhere in it.
  for (size_t p = at; count < 64;) {
    if (p + 16 > end || !sprite_rows_fit(data, p, end)) return 0;
    ++count;
    const uint16_t next = u16(data, p + 10);
    if (next == 0) return count;
    p += next;
  }
  return 0;
}

bool is_graphic(const Bytes& dat, const std::vector<Key>& key, int64_t n) {
  // Entry 0 is the colour block, so it never counts as a graphic. Negative record values are
  // refused here, before the cast to an index.
  if (n < 1 || n >= static_cast<int64_t>(key.size())) return false;
  const Key& k = key[static_cast<size_t>(n)];
  return k.offset >= 0 && k.length > 0 && inside(dat, static_cast<size_t>(k.offset), 10u + k.length) &&
         dat[static_cast<size_t>(k.offset)] == 'G';
}

void walk_graphics(const Bytes& dat, const Bytes& keyBytes, std::vector<std::string>& errors) {
  const std::vector<Key> key = read_key(keyBytes);
  if (keyBytes.size() % 8 != 0) errors.push_back("key size not a multiple of 8");
  // In numbers, the key must cover 1048576 + 1048576 = 2097152 bytes, and the file 10 more for the
  // head.
  if (key.empty() || key[0].offset != 0 || key[0].length < 0x10000A - 10 + 1048576 || dat.size() < 0x10000A + 1048576)
    errors.push_back("colour block incomplete");
  for (size_t n = 1; n < key.size(); ++n) {
    if (!is_graphic(dat, key, static_cast<int64_t>(n))) {
      errors.push_back(where("graphic entry", n));
    } else if (sprite_chain_length(dat, static_cast<size_t>(key[n].offset) + 10, static_cast<size_t>(key[n].length)) ==
               0) {
      errors.push_back(where("malformed sprite", n));
    }
  }
}

namespace {

// Fixed records keyed by library number: the number at +4 equals the key index, frames at +8 / +12.
int walk_records(const Bytes& dat, const Bytes& keyBytes, const Bytes& artDat, const Bytes& artKey, int32_t size,
                 const char* what, std::vector<std::string>& errors) {
  const std::vector<Key> key = read_key(keyBytes), art = read_key(artKey);
  int present = 0;
  for (size_t n = 0; n < key.size(); ++n) {
    if (key[n].offset < 0) continue;
    ++present;
    const auto at = static_cast<size_t>(key[n].offset);
    if (key[n].length != size || !inside(dat, at, static_cast<size_t>(size))) {
      errors.push_back(where(what, n) + " length " + std::to_string(key[n].length));
      continue;
    }
    const int32_t frames = s32(dat, at + 8);
    if (s32(dat, at + 4) != static_cast<int32_t>(n)) errors.push_back(where(what, n) + " library number");
    if (frames < 1 || frames > 15) errors.push_back(where(what, n) + " frame count");
    // The cap stops a bad count, already reported, from reading on: fifteen numbers end at +72,
    // inside either record size.
    for (int32_t f = 0; f < frames && f < 15; ++f) {
      if (!is_graphic(artDat, art, s32(dat, at + 12 + 4 * static_cast<size_t>(f))))
        errors.push_back(where(what, n) + " frame outside art_grf");
    }
  }
  return present;
}

// One unit type at `at`; the bytes it takes, 0 when it does not fit.
template <class GraphicOk>
size_t walk_unit(const Bytes& d, size_t at, GraphicOk graphicOk, std::vector<std::string>& errors) {
  if (!inside(d, at, 511)) return 0;
  const int figures = s16(d, at + 509);
  if (figures != d[at + 170] || figures < 1 || figures > 20) return 0;
  size_t p = at + 511;
  if (!inside(d, p, 68u * static_cast<size_t>(figures) + 2)) return 0;
  int records = 0;
  // A figure has ten int32 slots from +28, and a non-zero one stands for one animation record
  // behind the table. Four filled slots over all figures make 4 * 1239 = 4956 bytes to walk.
  for (int j = 0; j < figures; ++j)
    for (int s = 0; s < 10; ++s)
      records += s32(d, p + 68 * static_cast<size_t>(j) + 28 + 4 * static_cast<size_t>(s)) != 0;
  p += 68u * static_cast<size_t>(figures) + 2;
  for (int r = 0; r < records; ++r, p += 1239) {
    if (!inside(d, p, 1239)) return 0;
    const int dirs = s16(d, p + 35);
    if (dirs != 6 && dirs != 8 && dirs != 12) errors.push_back("animation directions " + std::to_string(dirs));
    for (int dir = 0; dir < dirs && dir < 12; ++dir) {
      // With eight directions the frame counts are separate, at +39, +41 and so on; otherwise the
      // word at +39 serves them all.
      const int frames = s16(d, p + 39 + (dirs == 8 ? 2 * static_cast<size_t>(dir) : 0));
      // A direction owns 24 graphic numbers, 96 bytes. The caps on both loops keep reads in the
      // record: direction 11, frame 23 ends at 87 + 12 * 96 = 1239.
      for (int f = 0; f < frames && f < 24; ++f) {
        if (!graphicOk(s32(d, p + 87 + 96 * static_cast<size_t>(dir) + 4 * static_cast<size_t>(f))))
          errors.push_back("unit graphic outside its archive");
      }
    }
  }
  return p - at;
}

}  // namespace

int walk_patches(const Bytes& dat, const Bytes& key, const Bytes& artDat, const Bytes& artKey,
                 std::vector<std::string>& errors) {
  return walk_records(dat, key, artDat, artKey, 788, "patch", errors);
}

int walk_objects(const Bytes& dat, const Bytes& key, const Bytes& artDat, const Bytes& artKey,
                 std::vector<std::string>& errors) {
  return walk_records(dat, key, artDat, artKey, 448, "object", errors);
}

int walk_unit_archive(const Bytes& dat, const Bytes& keyBytes, const Bytes& grfDat, const Bytes& grfKey,
                      std::vector<std::string>& errors) {
  const std::vector<Key> key = read_key(keyBytes), grf = read_key(grfKey);
  auto ok = [&](int32_t n) { return is_graphic(grfDat, grf, n); };
  for (size_t n = 0; n < key.size(); ++n) {
    if (key[n].offset < 0 ||
        walk_unit(dat, static_cast<size_t>(key[n].offset), ok, errors) != static_cast<size_t>(key[n].length))
      errors.push_back(where("unit entry", n));
  }
  return static_cast<int>(key.size());
}

void walk_extra_unit(const Bytes& file, std::vector<std::string>& errors) {
  size_t block = 0;
  std::vector<int32_t> used;
  // Accepts any number for now: the graphics table can only be located once `walk_unit` has
  // returned the unit's size.
  auto note = [&used](int32_t n) {
    used.push_back(n);
    return true;
  };
  const size_t unit = walk_unit(file, 0, note, errors);
  if (unit == 0) return errors.push_back("extra unit layout");
  block = unit + 224 + 16384;
  for (int32_t n : used) {
    const size_t entry = block + 8 * static_cast<size_t>(n);
    if (n < 0 || !inside(file, entry, 8)) {
      errors.push_back("extra unit graphic outside its table");
      continue;
    }
    const auto pos = static_cast<size_t>(s32(file, entry));
    const auto len = static_cast<size_t>(s32(file, entry + 4));
    if (!inside(file, pos, 10 + len) || file[pos] != 'G' || sprite_chain_length(file, pos + 10, len) == 0)
      errors.push_back("extra unit graphic " + std::to_string(n));
  }
}

bool split_map(const Bytes& file, MapFile& out) {
  if (file.size() < 8) return false;
  // A first word of 0 or more is itself the width and the header has two words; a negative one is
  // a form marker before width and height. Either way the height is the header's last word.
  out.formWord = s32(file, 0);
  const bool oldest = out.formWord >= 0;
  const size_t header = oldest ? 8 : 12;
  if (file.size() < header) return false;
  out.width = oldest ? out.formWord : s32(file, 4);
  out.height = s32(file, header - 4);
  out.cellBytes = oldest ? 112 : out.formWord == -1 ? 132 : 136;
  const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  if (!inside(file, header, count * (out.cellBytes + 4))) return false;
  out.cells.clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t at = header + i * (out.cellBytes + 4);
    out.cells.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                           file.begin() + static_cast<std::ptrdiff_t>(at + out.cellBytes + 4));
  }
  out.tail.assign(file.begin() + static_cast<std::ptrdiff_t>(header + count * (out.cellBytes + 4)), file.end());
  return true;
}

namespace {

// Failure is sticky: a read that does not fit leaves the position alone and clears `ok_` for good,
// so a caller may read on and test once at the end. The bytes are held by reference and must
// outlive the reader.
class TailReader {
 public:
  explicit TailReader(const Bytes& b) : b_(b) {}
  bool ok() const { return ok_; }
  bool at_end() const { return ok_ && p_ == b_.size(); }
  size_t left() const { return b_.size() - p_; }
  Bytes take(size_t n) {
    if (!inside(b_, p_, n)) {
      ok_ = false;
      return {};
    }
    p_ += n;
    return Bytes(b_.begin() + static_cast<std::ptrdiff_t>(p_ - n), b_.begin() + static_cast<std::ptrdiff_t>(p_));
  }
  std::string field(size_t n) {
    const Bytes f = take(n);
    return std::string(f.begin(), std::find(f.begin(), f.end(), uint8_t{0}));
  }
  int32_t int32() {
    const Bytes f = take(4);
    return ok_ ? s32(f, 0) : 0;
  }
  std::string zstring() {
    std::string s;
    for (;;) {
      const Bytes c = take(1);
      if (!ok_ || c[0] == 0) return s;
      s += static_cast<char>(c[0]);
    }
  }

 private:
  const Bytes& b_;
  size_t p_ = 0;
  bool ok_ = true;
};

}  // namespace

bool read_map_tail(const Bytes& tail, int troops, MapTail& out) {
  TailReader r(tail);
  const auto n = static_cast<size_t>(troops);
  out.general = r.field(1550);
  out.special = r.field(400);
  out.name = r.field(50);
  const int32_t events = r.int32();
  // A negative length turns into a huge size, which `take` refuses; the `ok` test then ends the
  // loop, however large the event count claims to be.
  for (int32_t i = 0; i < events && r.ok(); ++i) out.events.push_back(r.take(static_cast<size_t>(r.int32())));
  out.mission = r.take(1390);
  out.realms = r.take(n);
  for (size_t i = 0; i < n; ++i) out.troopNames.push_back(r.field(80));
  for (size_t i = 0; i < n; ++i) out.aiModes.push_back(r.int32());
  out.items = r.take(n);
  for (int i = 0; i < 192; ++i) out.victoryTexts.push_back(r.zstring());
  // The microcode block is optional and is recognised by the bytes left. For one troop, 2 bytes
  // are just the closing lists, while 12 or more must begin with the tag.
  if (r.left() >= 10 + 2 * n) {
    const Bytes tag = r.take(10);
    out.hasMicrocode = std::memcmp(tag.data(), "microcode", 10) == 0;
    if (!out.hasMicrocode) return false;
    const Bytes text = r.take(static_cast<size_t>(r.int32()));
    if (text.empty() || text.back() != 0) return false;
    out.microcode.assign(text.begin(), text.end() - 1);
  }
  out.campaignFlags = r.take(n);
  out.levels = r.take(n);
  return r.at_end();
}

}  // namespace walker
