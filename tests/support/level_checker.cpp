/*
 * Parses a level file front to back and returns the first broken rule as text; an empty string
 * means no rule was broken. The section readers run in file order over one shared cursor that
 * stops where the fixed-size trailer begins, and each fills its part of the contents. Later
 * readers check against what earlier ones stored, such as cells against list A or records against
 * event ids, so their order matters. Orders and events share one walk over their instruction
 * bytes.
 */
#include "support/level_checker.h"

#include <cstring>
#include <set>

#include "battle/control/microcode_ops.h"
#include "platform/sys/byte_order.h"

namespace gh2test {
namespace {

constexpr size_t kTrailerBytes = 194300;
constexpr int kMaxTroops = 800;
constexpr uint32_t kMaxOrderBytes = 65035;
constexpr uint32_t kMaxEvents = 1024;
constexpr uint8_t kEmpty = 255;

// Bounds-checked cursor over the bytes before `end`. It keeps a reference, so the file vector must
// outlive it. A read that fails leaves the position where it was, and `pos_` never passes `end_`,
// so `left()` cannot wrap.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& file, size_t end) : file_(file), end_(end) {}
  size_t left() const { return end_ - pos_; }
  size_t pos() const { return pos_; }
  bool take(void* out, size_t n) {
    // Comparing with what is left, not adding `n` to the position, keeps a huge length from
    // overflowing the sum.
    if (n > left()) return false;
    std::memcpy(out, file_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  template <typename T>
  bool get(T* v) {
    // Goes through a byte buffer because the file is little-endian; `*v` stays untouched when the
    // bytes run out.
    uint8_t b[sizeof(T)];
    if (!take(b, sizeof b)) return false;
    *v = load_le<T>(b);
    return true;
  }
  bool tag(const char* text) {
    const size_t n = std::strlen(text);
    if (left() < n || std::memcmp(file_.data() + pos_, text, n) != 0) return false;
    pos_ += n;
    return true;
  }
  bool bytes(std::vector<uint8_t>& out, size_t n) {
    // Tested before the copy, so a length taken from the file cannot cause an allocation larger
    // than the file.
    if (n > left()) return false;
    out.assign(file_.begin() + static_cast<long>(pos_), file_.begin() + static_cast<long>(pos_ + n));
    pos_ += n;
    return true;
  }

 private:
  const std::vector<uint8_t>& file_;
  size_t end_;
  size_t pos_ = 0;
};

std::string at(const Reader& in, const std::string& what) { return what + " (byte " + std::to_string(in.pos()) + ")"; }

std::string read_cells(Reader& in, LevelFileContents& c) {
  uint16_t w = 0, h = 0;
  if (!in.get(&w) || !in.get(&h) || w == 0 || h == 0) return "map size missing or 0";
  c.width = w;
  c.height = h;
  c.cells.resize(static_cast<size_t>(w) * h);
  // Cells are copied as raw memory, so the layout of MapCell has to match the file.
  if (!in.take(c.cells.data(), c.cells.size() * sizeof(MapCell))) return "cells cut short";
  return {};
}

std::string read_records(Reader& in, LevelFileContents& c) {
  uint16_t n = 0;
  if (!in.get(&n) || !in.get(&c.troopCount) || !in.get(&c.figureCount)) return "record header cut short";
  if (n == 0) return "no record 0";
  c.records.resize(n);
  for (LevelRecord& r : c.records) {
    if (!in.take(&r.kind, 1) || !in.take(r.params, 3) || !in.get(&r.id) || !in.get(&r.next)) return "records cut short";
    // Once this holds for every record, the chain walk below can only meet a bad index in a cell's
    // `firstObject`.
    if (r.next >= n) return at(in, "record chain leaves the " + std::to_string(n) + " records");
  }
  // Index 0 ends a chain, so record 0 can never belong to a cell and must be blank.
  const LevelRecord& zero = c.records[0];
  if (zero.kind != kEmpty || zero.params[0] || zero.params[1] || zero.params[2] || zero.id || zero.next)
    return "record 0 is not empty";
  for (const MapCell& cell : c.cells) {
    uint32_t steps = 0;
    for (uint16_t r = cell.firstObject; r != 0; r = c.records[r].next) {
      if (r >= n) return "a cell names record " + std::to_string(r) + " of " + std::to_string(n);
      // More steps than records means one was visited twice. With 3 records and 1 -> 2 -> 1, the
      // fourth step exceeds 3 and is reported.
      if (++steps > n) return "a cell's record chain loops";
    }
  }
  return {};
}

std::string read_list(Reader& in, std::vector<int16_t>& list, int32_t count, const char* name) {
  // The count is signed; this also rejects negative values before the cast to size_t below.
  if (count < 2) return std::string(name) + " shorter than its two -1 entries";
  list.resize(static_cast<size_t>(count));
  for (int16_t& e : list) {
    if (!in.get(&e)) return std::string(name) + " cut short";
  }
  if (list.front() != -1 || list.back() != -1) return std::string(name) + " not opened and closed by -1";
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    if (list[i] == -1) return std::string(name) + " holds -1 at " + std::to_string(i);
  }
  return {};
}

std::string read_lists(Reader& in, LevelFileContents& c) {
  int32_t countA = 0, countB = 0;
  if (!in.tag("OBJKCH_LEN") || !in.get(&countA) || !in.get(&countB)) return at(in, "no OBJKCH_LEN");
  std::string fault = read_list(in, c.listA, countA, "list A");
  if (fault.empty()) fault = read_list(in, c.listB, countB, "list B");
  if (!fault.empty()) return fault;
  // Can only be tested here: the cells come first in the file, before the length of list A is
  // known.
  for (const MapCell& cell : c.cells) {
    if (cell.graphic >= c.listA.size()) return "a cell's graphic " + std::to_string(cell.graphic) + " is past list A";
  }
  return {};
}

std::string read_troops(Reader& in, LevelFileContents& c) {
  if (c.troopCount > kMaxTroops) return std::to_string(c.troopCount) + " troops";
  uint32_t figures = 0;
  for (int t = 0; t < c.troopCount; ++t) {
    LevelFileTroop entry;
    const std::string name = "troop " + std::to_string(t);
    if (!in.take(&entry.troop, sizeof(Troop))) return name + " cut short";
    const Troop& troop = entry.troop;
    // Bounds the figure count before it sizes the buffer for the raw read.
    if (troop.fullStrength > kMaxTroopFigures || troop.figureCount > troop.fullStrength)
      return name + ": " + std::to_string(troop.figureCount) + " of " + std::to_string(troop.fullStrength) + " figures";
    entry.figures.resize(troop.figureCount);
    if (!in.take(entry.figures.data(), entry.figures.size() * sizeof(Figure))) return name + ": figures cut short";
    figures += troop.figureCount;
    if (troop.hasEventCode) {
      uint32_t k = 0;
      // A length of 0 passes here but fails the code check next, which wants a terminating 0.
      if (!in.get(&k) || k > kMaxOrderBytes || !in.bytes(entry.orders, k)) return at(in, name + ": orders");
      const std::string fault = check_event_code(entry.orders.data(), entry.orders.size());
      if (!fault.empty()) return name + " orders: " + fault;
    }
    c.troops.push_back(std::move(entry));
  }
  if (figures != c.figureCount)
    return "header names " + std::to_string(c.figureCount) + " figures, troops hold " + std::to_string(figures);
  return {};
}

std::string read_events(Reader& in, LevelFileContents& c) {
  uint16_t count = 0;
  if (!in.get(&count) || count == 0 || count > kMaxEvents) return at(in, "event count");
  std::set<uint16_t> ids;
  for (uint16_t k = 0; k < count; ++k) {
    LevelFileEvent e;
    uint32_t length = 0;
    if (!in.get(&e.number) || !in.get(&e.id) || !in.get(&length) || !in.bytes(e.code, length))
      return at(in, "event " + std::to_string(k) + " cut short");
    const std::string fault = check_event_code(e.code.data(), e.code.size());
    if (!fault.empty()) return "event " + std::to_string(k) + ": " + fault;
    // A set, so events sharing an id are accepted; only the presence of an id matters below.
    ids.insert(e.id);
    c.events.push_back(std::move(e));
  }
  for (const LevelRecord& r : c.records) {
    if (r.kind == 5 && !ids.count(static_cast<uint16_t>(r.id))) return "no event with id " + std::to_string(r.id);
  }
  return {};
}

std::string check_definition(const std::array<uint8_t, 176>& d, const LevelFileContents& c) {
  for (int part = 0; part < 24; ++part) {
    const auto graphic = static_cast<int16_t>(read_le16(d.data() + 6 * part));
    // -1 marks an unused part and must be tested before masking, which would turn it into 4095.
    // Otherwise the low 12 bits are the position: 0x1005 names position 5.
    if (graphic != -1 && static_cast<size_t>(graphic & 0xFFF) >= c.listB.size())
      return "a definition names list B position " + std::to_string(graphic & 0xFFF);
  }
  for (int phase = 0; phase < 6; ++phase) {
    const auto offset = static_cast<int16_t>(read_le16(d.data() + 150 + 2 * phase));
    // A footprint cell takes 4 bytes: offset 8 with 3 cells needs a block of at least 20 bytes.
    if (offset < 0 || static_cast<size_t>(offset) + 4u * d[144 + phase] > c.footprints.size())
      return "footprint cells of phase " + std::to_string(phase) + " lie past the block";
  }
  return {};
}

std::string read_objects(Reader& in, LevelFileContents& c) {
  if (!in.tag("OBJEKTENEU")) return at(in, "no OBJEKTENEU");
  c.cellWords.resize(c.cells.size());
  for (uint32_t& w : c.cellWords) {
    if (!in.get(&w)) return "cell words cut short";
  }
  uint32_t s = 0, d = 0, b = 0;
  // Dividing the remaining bytes avoids overflow in count times size, and guarantees that the
  // unchecked `take` calls below succeed.
  if (!in.get(&s) || s > in.left() / 11) return at(in, "special object count");
  c.specials.resize(s);
  for (auto& rec : c.specials) in.take(rec.data(), rec.size());
  if (!in.get(&d) || d > in.left() / 176) return at(in, "definition count");
  c.definitions.resize(d);
  for (auto& rec : c.definitions) in.take(rec.data(), rec.size());
  if (!in.get(&b) || !in.bytes(c.footprints, b)) return at(in, "footprint block");
  for (uint32_t w : c.cellWords) {
    // A high half of 0xFFFF means no special object; the low half is not checked.
    if ((w >> 16) != 0xFFFF && (w >> 16) >= s) return "a cell word names special object " + std::to_string(w >> 16);
  }
  for (const auto& rec : c.specials) {
    if (read_le16(rec.data() + 5) >= c.width || read_le16(rec.data() + 7) >= c.height)
      return "a special object lies outside the map";
    if (read_le16(rec.data() + 9) >= d)
      return "a special object names definition " + std::to_string(read_le16(rec.data() + 9));
  }
  for (const auto& rec : c.definitions) {
    const std::string fault = check_definition(rec, c);
    if (!fault.empty()) return fault;
  }
  return {};
}

}  // namespace

// Returns the records in chain order. The size limit ends a looping chain, but indexes are not
// range-checked, so the contents should have passed the record checks first.
std::vector<LevelRecord> LevelFileContents::cell_records(int col, int row) const {
  std::vector<LevelRecord> chain;
  for (uint16_t r = cell(col, row).firstObject; r != 0 && chain.size() < records.size(); r = records[r].next)
    chain.push_back(records[r]);
  return chain;
}

std::string check_event_code(const uint8_t* code, size_t length) {
  size_t pos = 0;
  while (pos < length) {
    // Only a 0 where an instruction starts ends the code. Zero operands are skipped with their
    // instruction, and bytes after the terminator are not examined.
    if (code[pos] == 0) return {};
    const size_t size = instruction_size(code, length, pos);
    // A size of 0 would also keep `pos` from advancing, so the loop has to stop here.
    if (size == 0)
      return "byte " + std::to_string(code[pos]) + " at " + std::to_string(pos) + " is no whole instruction";
    pos += size;
  }
  return "no terminating 0";
}

// `contents` may be null. Otherwise it is reset first, and after a fault it holds only what was
// read up to that point.
std::string check_level_file(const std::vector<uint8_t>& file, LevelFileContents* contents) {
  LevelFileContents local;
  LevelFileContents& c = contents ? *contents : local;
  c = LevelFileContents{};
  // Keeps the subtraction on the next line from wrapping.
  if (file.size() < 4 + kTrailerBytes) return "shorter than the trailer";
  Reader in(file, file.size() - kTrailerBytes);
  for (auto step : {read_cells, read_records, read_lists, read_troops, read_events, read_objects}) {
    const std::string fault = step(in, c);
    if (!fault.empty()) return fault;
  }
  // The sections must end exactly where the trailer starts; surplus bytes are a fault.
  if (in.left() != 0) return at(in, std::to_string(in.left()) + " bytes between the sections and the trailer");
  c.trailer.assign(file.end() - static_cast<long>(kTrailerBytes), file.end());
  if (std::memcmp(c.level_info() + 2095, "INFO", 5) != 0) return "no INFO at the end";
  return {};
}

}  // namespace gh2test
