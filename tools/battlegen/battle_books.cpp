/*
 * Measures a battle run by differences: counters that only grow are copied when the run starts and
 * subtracted when it ends, so runs can follow one another without a reset. Wrappers placed in the
 * control hooks call the wired providers and count what came of it, while a sound observer counts
 * samples. The final books join these counts with the referee, player, troop and figure tables as
 * they stand at the end. The hooks must be wrapped before the run whose orders and spells are to
 * be counted.
 */
#include "battlegen/battle_books.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>

#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/game_clock.h"
#include "data/unit_type.h"
#include "platform/sound/sound.h"
#include "platform/sys/dialog.h"

namespace battlegen {

namespace {

std::atomic<int> spells{0};
std::atomic<int> sounds{0};
std::atomic<int> aiOrders{0};
constexpr int kBookedTypes = 500;  // the unit archive's types
std::array<std::atomic<int>, kBookedTypes> typeSpells{};
std::array<std::atomic<int>, kBookedTypes> typeFights{};

// Gives an index into the per-type counters, or -1 when the slot has no troop or its type lies
// beyond the 500 booked ones. Callers test the sign before they index.
int booked_type(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->unitTypeId < kBookedTypes ? t->unitTypeId : -1;
}

bool fighting(int state) {
  return state == B_KAMPF || state == B_FERNKAMP || state == B_MAGIE || state == B_ATTACK || state == B_UNITATTACK;
}

// The wired providers behind the wrappers.
struct Wired {
  // Filled in the same step that puts a wrapper into the hook, so a wrapper reached through
  // controlHooks finds here what the hook held before.
  int (*decideTroopAction)(CAiModule*, int) = nullptr;
  int (*useAbility)(int, int) = nullptr;
};
Wired wired;

// What a troop has been told to do: its state, its target troop and cell, its move target.
struct Orders {
  int state, target, cell, move;
  bool operator==(const Orders&) const = default;
};

// A missing troop gives -1 in every field, so one that is missing both before and after a decision
// compares equal and counts as no order.
Orders orders_of(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return {-1, -1, -1, -1};
  return {t->state, t->targetTroop, t->targetCell, t->moveTarget};
}

// A computer player's decision for a troop gave an order when the troop has new orders afterwards.
int counted_decision(CAiModule* module, int troop) {
  // The two snapshots must enclose the provider's call. A decision counts as one order however
  // many of the fields it changes.
  const Orders before = orders_of(troop);
  const int state = wired.decideTroopAction(module, troop);
  const Orders after = orders_of(troop);
  if (!(after == before)) ++aiOrders;
  // Booked on entry only: going from B_KAMPF to B_MAGIE counts another fight, while staying in
  // B_KAMPF with a new target adds an order but no fight.
  if (const int type = booked_type(troop); type >= 0 && fighting(after.state) && after.state != before.state)
    ++typeFights[static_cast<size_t>(type)];
  return state;
}

int counted_ability(int ability, int troop) {
  // Read before the call, so that the spell is booked to the type the troop had when the ability
  // was asked for, whatever the call does to the troop.
  const int type = booked_type(troop);
  const int result = wired.useAbility(ability, troop);
  // A result of zero or less is passed on to the caller but not counted as a cast.
  if (result > 0) {
    ++spells;
    if (type >= 0) ++typeSpells[static_cast<size_t>(type)];
  }
  return result;
}

void counted_sound(const plat::SoundEvent& e) {
  if (e.kind == plat::SoundEvent::kSampleStart) ++sounds;
}

// The player index that owns a troop, -1 for none.
int owner_of(const Troop& t) { return t.owner < kPlayerSlots ? t.owner : -1; }

// The first troop's name, or the unit archive's name of its type when the level gave the troop
// none; as UTF-8 (the records hold Windows-1252).
std::string type_name(const Troop& troop) {
  // strnlen bounds the read by the field's size, so a name that fills the field without a
  // terminating zero is still read correctly.
  std::string name(troop.name, strnlen(troop.name, sizeof troop.name));
  Troop archived{};
  if (name.empty() && read_archive_template(troop.unitTypeId, &archived))
    name.assign(archived.name, strnlen(archived.name, sizeof archived.name));
  return plat::cp1252_to_utf8(name);
}

// Every unit type that has troops in the tables, with what its troops did since the start.
std::vector<TypeDeeds> type_deeds(const RunStart& start) {
  // The map's ordering by key is what puts the result in type order.
  std::map<int, TypeDeeds> byType;
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    const int type = booked_type(t);
    if (!troop || type < 0) continue;
    TypeDeeds& d = byType[type];
    // The old count is zero only for the first troop of a type, so that troop alone sets the name.
    if (d.troops++ == 0) {
      d.unitType = type;
      d.name = type_name(*troop);
    }
    // fullStrength may exceed what the list can hold, so the loop stops at kMaxTroopFigures.
    for (int i = 0; i < std::min<int>(troop->fullStrength, kMaxTroopFigures); ++i) {
      const int f = troop->figureList[i];
      const Figure* fig = f > 0 && f < kFigureSlots ? figures[f] : nullptr;
      // A figure that went from 20 rounds to 14 adds 6 shots; one that went from 10 to 12 adds
      // none, rather than cancelling the shots of others.
      if (fig && static_cast<size_t>(f) < start.ammo.size())
        d.shots += std::max(0, start.ammo[static_cast<size_t>(f)] - fig->ammo);
    }
  }
  std::vector<TypeDeeds> out;
  for (auto& [bookedType, d] : byType) {
    // A named copy: a structured binding cannot be captured by a lambda in every compiler we build with.
    const int type = bookedType;
    // Subtracts the count at the start of the run; a type that the start vector does not reach
    // counts from zero.
    const auto since = [type](const std::array<std::atomic<int>, kBookedTypes>& now, const std::vector<int>& then) {
      return now[static_cast<size_t>(type)].load() -
             (static_cast<size_t>(type) < then.size() ? then[static_cast<size_t>(type)] : 0);
    };
    d.spells = since(typeSpells, start.typeSpells);
    d.fights = since(typeFights, start.typeFights);
    out.push_back(d);
  }
  return out;
}

}  // namespace

void install_book_counters() {
  // Without this test a second call would store the wrapper as its own provider, and the next
  // decision would recurse without end. After the hooks were reset the test holds again, and the
  // new provider is picked up.
  if (controlHooks.decideTroopAction != counted_decision) {
    wired.decideTroopAction = controlHooks.decideTroopAction;
    controlHooks.decideTroopAction = counted_decision;
  }
  if (controlHooks.useAbility != counted_ability) {
    wired.useAbility = controlHooks.useAbility;
    controlHooks.useAbility = counted_ability;
  }
  plat::set_sound_observer(counted_sound);
}

// Copies the counters one after another and not as one atomic snapshot, so take it before the
// worker threads start, as the drivers do.
RunStart run_start() {
  RunStart s;
  s.spells = spells.load();
  s.sounds = sounds.load();
  s.aiOrders = aiOrders.load();
  s.frames = battleFrameCount.load();
  for (int k = 0; k < kBookedTypes; ++k) {
    s.typeSpells.push_back(typeSpells[static_cast<size_t>(k)].load());
    s.typeFights.push_back(typeFights[static_cast<size_t>(k)].load());
  }
  // Indexed by figure number. Entry 0 stays unused, and a figure absent at the start keeps 0, so
  // rounds it brings in later are not taken for shots.
  s.ammo.assign(kFigureSlots, 0);
  for (int f = 1; f < kFigureSlots; ++f) {
    if (const Figure* fig = figures[f]) s.ammo[static_cast<size_t>(f)] = fig->ammo;
  }
  return s;
}

// Walks the game's tables without a lock; the threaded drivers call it after waiting for their
// workers to end.
BattleBooks read_books(const RunStart& start) {
  BattleBooks b;
  b.decided = referee.data.decided != 0;
  b.seconds = gameClock.GetSeconds();
  b.frames = battleFrameCount.load() - start.frames;
  b.spells = spells.load() - start.spells;
  b.sounds = sounds.load() - start.sounds;
  b.aiOrders = aiOrders.load() - start.aiOrders;
  for (int p = 0; p < kPlayerSlots; ++p) {
    const PlayerEntry& e = playerTable.players[p];
    // Entries without a controller get no books, and troops they own are therefore passed over in
    // the loop below as well.
    if (e.controllerId == 0) continue;
    PlayerBooks books;
    books.player = p;
    books.controllerId = e.controllerId;
    books.realm = e.value;
    books.won = b.decided && referee.data.result[p] != 0;
    b.players.push_back(books);
  }
  // The pointers stay valid because b.players no longer grows from here on. An owner of -1 matches
  // no entry and gives null.
  const auto books_of = [&b](int p) -> PlayerBooks* {
    for (PlayerBooks& books : b.players)
      if (books.player == p) return &books;
    return nullptr;
  };
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    PlayerBooks* books = troop ? books_of(owner_of(*troop)) : nullptr;
    if (!books) continue;
    // With a full strength of 12 and 9 figures living, 12 are listed and 3 lost. Limiting the
    // living count to the listed one keeps the loss from going negative.
    const int listed = std::min<int>(troop->fullStrength, kMaxTroopFigures);
    books->troops += 1;
    books->troopsLost += troop->figureCount == 0 ? 1 : 0;
    books->figures += listed;
    books->figuresLost += listed - std::min<int>(troop->figureCount, listed);
    for (int i = 0; i < listed; ++i) {
      const int f = troop->figureList[i];
      // Counted from the referee's own marks, independently of figureCount, so the two loss
      // figures can be compared.
      if (f > 0 && f < kFigureSlots && referee.figureCounted[f]) books->refereeLosses += 1;
    }
  }
  // Goes over the figure table itself, so figures that no troop lists count here too and the total
  // can exceed the sum over the types.
  for (int f = 1; f < kFigureSlots && static_cast<size_t>(f) < start.ammo.size(); ++f) {
    if (const Figure* fig = figures[f]) b.shots += std::max(0, start.ammo[static_cast<size_t>(f)] - fig->ammo);
  }
  b.types = type_deeds(start);
  b.digest = battle_digest();
  return b;
}

uint64_t battle_digest() {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  // Each value is widened to 64 bits and fed in lowest byte first, which makes the digest
  // independent of the host's byte order. Changing the fields or their order changes the digest of
  // the same battle.
  const auto add = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<uint8_t>(v >> (8 * i))) * 0x100000001b3ull;
  };
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    if (!troop) continue;
    // The slot number goes in with the record, so the same troop in another slot gives another
    // digest although empty slots are skipped.
    for (int64_t v : {int64_t{t}, int64_t{troop->owner}, int64_t{troop->state}, int64_t{troop->morale},
                      int64_t{troop->figureCount}})
      add(v);
  }
  for (int f = 1; f < kFigureSlots; ++f) {
    const Figure* fig = figures[f];
    if (!fig) continue;
    for (int64_t v : {int64_t{f}, int64_t{fig->troop}, int64_t{fig->col}, int64_t{fig->row}, int64_t{fig->pixelX},
                      int64_t{fig->pixelY}, int64_t{fig->facing}, int64_t{fig->hp}, int64_t{fig->ammo}})
      add(v);
  }
  add(gameClock.GetSeconds());
  add(battle_dice_state());
  return h;
}

std::string format_books(const BattleBooks& b) {
  std::string out;
  char line[256];
  std::string winners;
  for (const PlayerBooks& p : b.players) {
    // Several winners are joined in player order: players 1 and 3 give "1, 3".
    if (p.won) winners += (winners.empty() ? "" : ", ") + std::to_string(p.player);
  }
  if (!b.decided) {
    std::snprintf(line, sizeof line, "outcome: undecided after %d s\n", b.seconds);
  } else {
    std::snprintf(line, sizeof line, "outcome: decided after %d s, won by player %s\n", b.seconds,
                  winners.empty() ? "none" : winners.c_str());
  }
  out += line;
  for (const PlayerBooks& p : b.players) {
    std::snprintf(line, sizeof line,
                  "player %d (controller %d, realm %d): troops lost %d of %d, figures lost %d of %d "
                  "(referee booked %d)\n",
                  p.player, p.controllerId, p.realm, p.troopsLost, p.troops, p.figuresLost, p.figures, p.refereeLosses);
    out += line;
  }
  std::snprintf(line, sizeof line, "shots %d, spells %d, AI orders %d, frames drawn %d, sounds %d\n", b.shots, b.spells,
                b.aiOrders, b.frames, b.sounds);
  out += line;
  for (const TypeDeeds& d : b.types) {
    std::snprintf(line, sizeof line, "unit type %d (%s, %d troops): spells %d, shots %d, fights %d\n", d.unitType,
                  d.name.c_str(), d.troops, d.spells, d.shots, d.fights);
    out += line;
  }
  // Padded to 16 hex digits, so that digests can be compared as text.
  std::snprintf(line, sizeof line, "digest: %016llx\n", static_cast<unsigned long long>(b.digest));
  out += line;
  return out;
}

}  // namespace battlegen
