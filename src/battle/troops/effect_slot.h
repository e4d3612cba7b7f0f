// The effect slots: 300 records of 38 bytes for everything that flies or plays on the battle map
// (missiles, casting shows, animated cells). Saved raw in save games, so every field sits at a
// fixed offset. A slot's `kind` 0 is free; a creator claims a slot by turning its kind from 0 to
// kEffectBuilding with one atomic exchange (shots are made on the timer, control and network
// threads at once), fills it, and writes the live kind last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kEffectSlots = 300;
constexpr int kEffectFree = 0;
constexpr int kEffectBuilding = 250;
constexpr int kEffectAnimatedObject = 251;
constexpr int kEffectAnimatedCell = 252;

// Missile kinds.
constexpr int kEffectHeavyBall = 1;
constexpr int kEffectMissileLight = 3;
constexpr int kEffectMissile = 4;
constexpr int kEffectBurningMissile = 5;
constexpr int kEffectBolt = 6;
constexpr int kEffectShot = 8;
constexpr int kEffectFragment = 10;
constexpr int kEffectDart = 18;

struct EffectSlot {
  les32 kind;          // +0   0 free, 250 being built; kinds are 0..255
  les16 x;             // +4   map pixels
  les16 y;             // +6
  les16 startHeight;   // +8
  les16 step;          // +10  line step counter
  les16 length;        // +12  line length (a bolt: the target figure)
  les16 signY;         // +14  1 or -1
  les16 signX;         // +16
  les16 distX;         // +18  horizontal distance (a bolt: target x)
  les16 distY;         // +20  vertical distance (a bolt: target y)
  les16 accumulator;   // +22  line error term
  les16 direction;     // +24  direction or angle (a heavy ball: the firing figure)
  les16 owner;         // +26  owner troop
  les16 arcA;          // +28  quadratic arc coefficient
  les16 arcB;          // +30  linear arc coefficient
  les16 launchHeight;  // +32  a missile's start height; particle count; frame count - 1
  les32 picture;       // +34  picture base or a plain value
};

static_assert(sizeof(EffectSlot) == 38 && alignof(EffectSlot) == 1);
static_assert(offsetof(EffectSlot, x) == 4 && offsetof(EffectSlot, y) == 6);
static_assert(offsetof(EffectSlot, startHeight) == 8 && offsetof(EffectSlot, step) == 10);
static_assert(offsetof(EffectSlot, length) == 12 && offsetof(EffectSlot, signY) == 14);
static_assert(offsetof(EffectSlot, signX) == 16 && offsetof(EffectSlot, distX) == 18);
static_assert(offsetof(EffectSlot, distY) == 20 && offsetof(EffectSlot, accumulator) == 22);
static_assert(offsetof(EffectSlot, direction) == 24 && offsetof(EffectSlot, owner) == 26);
static_assert(offsetof(EffectSlot, arcA) == 28 && offsetof(EffectSlot, arcB) == 30);
static_assert(offsetof(EffectSlot, launchHeight) == 32 && offsetof(EffectSlot, picture) == 34);

extern EffectSlot effectSlots[kEffectSlots];

// Claims the first free slot from `first` on: its kind becomes kEffectBuilding and the rest of the
// record is cleared. The slot index, or -1 when every slot is taken.
int claim_effect_slot(int first);
// The slot's kind, read as one value; 0 for an index outside the table.
int effect_slot_kind(int slot);
// Publishes a filled slot under its live kind (0..255); kEffectFree frees it.
void set_effect_slot_kind(int slot, int kind);
// Frees the slot when it is still being built (a creator that gave up).
void release_effect_slot(int slot);

// Every slot free.
void reset_effect_slots();

// Whether slots of an effect kind keep an array of particle records (the save file writes them).
bool effect_keeps_particles(int kind);
