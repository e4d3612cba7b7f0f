/*
 * Drives smoke made of 50 particles attached to a map object, and supplies the shared random,
 * cosine and sine tables. The tables are filled on first use by whichever function needs them, and
 * reset_emitter_tables makes the next use fill them again. tick_smoke starts particles one at a
 * time and lets drift carry them outward on a widening spiral.
 */
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/particle_emitters.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr int kKindSmoke = 16;
constexpr int kSmokeParticles = 50;
constexpr int kTableRandoms = 1000;

// A first entry of -1 marks all three tables as unfilled.
int randomTable[kTableRandoms] = {-1};
int randomIndex = 0;
int cosTable[360];
int sinTable[360];

void fill_tables() {
  if (randomTable[0] != -1) return;
  for (int a = 0; a < 360; ++a) {
    const double rad = a * 3.1415 / 180.0;
    // The values are cut toward zero and lie within -51 to 51; 60 degrees gives 25.
    cosTable[a] = static_cast<int>(std::cos(rad) * 51.2);
    sinTable[a] = static_cast<int>(std::sin(rad) * 51.2);
  }
  for (int& r : randomTable) r = effect_rand();
  randomIndex = 0;
}

// The second remainder handles negative angles: -90 becomes 270.
int wrap_degrees(int degrees) { return ((degrees % 360) + 360) % 360; }

void drift(Particle& p, bool even) {
  p.y = i16(p.y + 1);
  // Each round lowers life by 1, turning the angle by 4 degrees while d grows. At life 180 the
  // angle is 0 and d is 30, so x moves 30 * 51 / 1024 = 1; at life 90 d is 52 and x moves 2.
  const int k = (4 * p.life) % 360;
  const int d = (300 - p.life) / 4;
  p.x = i16(p.x + d * cosTable[k] / 1024);
  const int dz = d * sinTable[k] / 1024;
  // Odd and even particles turn in opposite directions.
  p.z = i16(even ? p.z - dz : p.z + dz);
  p.life = i16(p.life - 1);
  p.state = static_cast<uint8_t>(p.life / 5);
}

}  // namespace

int next_table_random() {
  fill_tables();
  const int r = randomTable[randomIndex];
  randomIndex = (randomIndex + 1) % kTableRandoms;
  return r;
}

int cos51(int degrees) {
  fill_tables();
  return cosTable[wrap_degrees(degrees)];
}

int sin51(int degrees) {
  fill_tables();
  return sinTable[wrap_degrees(degrees)];
}

void reset_emitter_tables() {
  randomTable[0] = -1;
  randomIndex = 0;
}

int create_smoke(int a, int b) {
  if (a >= 0 || mapWidth <= 0 || b < 0 || b >= mapCellCount) return -1;
  // The object index comes in as its complement: -5 means object 4, and -1 means object 0, which
  // is refused.
  const int object = ~a;
  if (object < 1 || object >= mapObjectCapacity || !mapObjects) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 0;
  s.launchHeight = kSmokeParticles;
  // b is a cell index: with a map width of 40, 85 is column 5, row 2.
  s.distX = i16(b % mapWidth);
  s.distY = i16(b / mapWidth);
  Particle* ps = take_level_particles(kSmokeParticles);
  if (!ps) {
    release_effect_slot(slot);
    return -1;
  }
  set_slot_particles(s, ps);
  for (int i = 0; i < kSmokeParticles; ++i) {
    ps[i].frame = 26;
    ps[i].colour = 0xFF707080u;
    ps[i].age = 1;
  }
  // The object finds its effect through this slot number.
  mapObjects[object].graphicId = i16(slot);
  set_effect_slot_kind(slot, kKindSmoke);
  return slot;
}

// T / 3 + 1 rounds numbered T / 3 down to 0; a dead particle starts again only in a round whose
// number is 2 mod 4, one per round, so nothing starts in passes of fewer than 6 ticks.
void tick_smoke(int ticks, int, int slot) {
  fill_tables();
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return;
  for (int n = ticks / 3; n >= 0; --n) {
    bool restarted = false;
    for (int i = 0; i < s.launchHeight; ++i) {
      Particle& p = ps[i];
      if (p.life > 1) {
        drift(p, i % 2 == 0);
      } else if (!restarted && n % 4 == 2) {
        // A life of at most 300 keeps the distance d in drift from going negative.
        p.life = i16(200 + next_table_random() % 101);
        p.x = p.y = p.z = 0;
        restarted = true;
      }
    }
  }
}
