// Troop records as a level or a saved game brings them: troop records and plain or hero figure
// records put into the tables as read, then the troop operations applied to slots and numbers
// taken from the input (copies, centres, distances).
#include <cstring>

#include "battle/troops/reset.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"

namespace {

// Little-endian u16 at `at`, 0 past the end.
int u16(const fuzz::Bytes& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 3);  // operations, troops, figures
  levelHeap = plat::heap_create();
  // Troops: a slot number and a 509-byte record each.
  const fuzz::Bytes& t = parts[1];
  for (size_t at = 0; at + 2 + sizeof(Troop) <= t.size(); at += 2 + sizeof(Troop)) {
    const int slot = u16(t, at) % kTroopSlots;
    if (alloc_troop(slot)) std::memcpy(static_cast<void*>(troops[slot]), &t[at + 2], sizeof(Troop));
  }
  // Figures: a number, a hero flag and the record of that size.
  const fuzz::Bytes& f = parts[2];
  for (size_t at = 0; at + 3 <= f.size();) {
    const int number = u16(f, at) % kFigureSlots;
    const bool hero = f[at + 2] & 1;
    const size_t bytes = hero ? kHeroFigureBytes : kFigureBytes;
    if (at + 3 + bytes > f.size()) break;
    if (alloc_figure(number, hero)) std::memcpy(static_cast<void*>(figures[number]), &f[at + 3], bytes);
    at += 3 + bytes;
  }
  // Operations: three numbers each.
  const fuzz::Bytes& ops = parts[0];
  for (size_t at = 0; at + 6 <= ops.size() && at < 6 * 64; at += 6) {
    const int a = u16(ops, at) % (kTroopSlots + 2) - 1;
    const int b = u16(ops, at + 2) % (kTroopSlots + 2) - 1;
    const int c = u16(ops, at + 4) % (kFigureSlots + 2) - 1;
    int col = 0, row = 0;
    copy_troop(a, b, c);
    troop_centre(a, &col, &row);
    figure_cell(a, c, &col, &row);
    figure_distance(c, u16(ops, at + 2) % kFigureSlots);
    troop_distance(a, b);
    if (const HeroFigure* h = hero_figure(c)) fuzz::touch(h, sizeof *h);
  }
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
