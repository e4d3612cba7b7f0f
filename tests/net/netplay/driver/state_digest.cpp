/*
 * Writes the battle state that all machines should share as lines of text, so that two machines'
 * results can be compared. state_digest walks the regiment slots in order, then counts the map
 * objects by type and ends with the game's result block. Values that may rightly differ between
 * machines are left out or replaced by a fixed word, as a difference there would look like a lost
 * synchronisation.
 */
#include "state_digest.h"

#include <cstdio>
#include <map>

#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "net/game_session.h"

namespace netplay {

namespace {

// Besides the listed types this leaves out table entries that are free or still being filled,
// which are no finished objects.
bool design_may_differ(int type) {
  switch (type) {
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 20:
    case 21:
    case 22:
    case 23:
    case kMapObjectFree:
    case kMapObjectFilling: return true;
    default: return false;
  }
}

class Lines {
 public:
  template <class... A>
  void add(const char* format, A... values) {
    char line[160];
    // A line over 159 characters is cut. The line end is added separately, so even then the next
    // field starts on its own line.
    std::snprintf(line, sizeof line, format, values...);
    text_ += line;
    text_ += '\n';
  }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

void troop_lines(Lines& out, int slot, const Troop& t) {
  out.add("troop %d side %d", slot, t.side);
  out.add("troop %d figures %d", slot, t.figureCount);
  out.add("troop %d strength %d", slot, t.fullStrength);
  out.add("troop %d items %02x%02x%02x%02x%02x", slot, t.items[0], t.items[1], t.items[2], t.items[3], t.items[4]);
  out.add("troop %d group %d", slot, static_cast<int>(t.groupLink.get()));
  // Figures by their slot, as the list's order may change with the deaths; a dead figure's hit
  // points are what is left after the blow, which each machine may count down differently.
  for (int k = 0; k < t.fullStrength && k < kMaxTroopFigures; ++k) {
    const int id = t.figureList[k].get();
    const Figure* f = figure_at(id);
    if (!f) continue;
    // The first figureCount entries of the list are the living and those up to fullStrength the
    // dead: with strength 5 and count 3, entries 0 to 2 show hit points and 3 and 4 only "dead".
    if (k < t.figureCount)
      out.add("figure %d troop %d hp %d", id, slot, static_cast<int>(f->hp.get()));
    else
      out.add("figure %d troop %d hp dead", id, slot);
  }
  // A moving or fighting troop gets no cell line, since its position depends on how far each
  // machine has come.
  if (t.state != B_NIX || t.figureCount == 0) return;
  const Figure* leader = list_figure(t, 0);
  if (!leader) return;
  out.add("troop %d rest col %d", slot, static_cast<int>(leader->col.get()));
  out.add("troop %d rest row %d", slot, static_cast<int>(leader->row.get()));
}

}  // namespace

std::string state_digest() {
  Lines out;
  for (int slot = 0; slot < kRegimentSlots; ++slot)
    if (const Troop* t = troops[slot]) troop_lines(out, slot, *t);
  // The map sorts by type, so the lines do not depend on where each machine keeps its objects. A
  // type with no objects has no line.
  std::map<int, int> objects;
  // Entry 0 is not counted, and without a loaded table the loop does not run.
  for (int k = 1; mapObjects && k < mapObjectCapacity; ++k)
    if (!design_may_differ(mapObjects[k].type)) ++objects[mapObjects[k].type];
  for (const auto& [type, count] : objects) out.add("objects %d %d", type, count);
  std::string result;
  char hex[3];
  for (uint8_t b : gameSession.mpGameResult) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    result += hex;
  }
  out.add("result %s", result.c_str());
  return out.text();
}

}  // namespace netplay
