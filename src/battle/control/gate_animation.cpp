/*
 * Moves a gate from one frame to another over time. `start_gate_animation` stores the job in an
 * effect slot: `owner` is the map object, `length` the present frame, `step` the target,
 * `launchHeight` the ticks per frame and `arcB` the ticks left over. `tick_gate_animation`
 * advances the frame and writes it into `params[0]` of the object. It frees the slot at the
 * target, when the object index is invalid, or when a part has no picture for a rising frame.
 */
#include "battle/control/gate_animation.h"

#include <cstdint>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kStructureStates = 6;
constexpr int kSpeechSoundKind = 8;
constexpr int kGateSoundKind = 9;
constexpr int kGateShutsSpeech = 15;
constexpr int kGateOpensSpeech = 16;
constexpr int kRegimentSlots = 800;
constexpr int kHeardDraw = 2;
constexpr uint16_t kNoPart = 0xffff;

MapObject* holder_of(const EffectSlot& s) {
  const int index = s.owner;
  return mapObjects && index >= 1 && index < mapObjectCapacity ? &mapObjects[index] : nullptr;
}

Complex* complex_of(const MapObject& holder) {
  const int index = holder.graphicId;
  return complexes && index >= 0 && index < complexCount ? &complexes[index] : nullptr;
}

// The first troop of the side (any side for 0) that draws 2 of rand mod 4; -1 when none does.
int listening_troop(int side) {
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    if (!troop || troop->figureCount == 0 || (side != 0 && troop->side != side)) continue;
    // A lone matching troop is picked about one time in four, and one of two about 7 times in 16,
    // so a gate may well move without a sound.
    if (effect_rand() % 4 == kHeardDraw) return t;
  }
  return -1;
}

void play_gate_sound(const Complex& x, int currentFrame) {
  const int troop = listening_troop(x.complexSide);
  if (troop < 0) return;
  const int col = x.anchorCol, row = x.anchorRow;
  const int cell = row * mapWidth + col;
  const bool walled = x.complexSide != 0 && x.heightClass >= 41 && x.heightClass <= 49;
  if (walled) {
    const int speech = currentFrame < 2 ? kGateShutsSpeech : kGateOpensSpeech;
    troopsHooks.playEventSound(col, row, cell, kSpeechSoundKind, troop, speech, troop + 65536 * troop);
  }
  int words[2] = {0, 0};
  controlHooks.gateSoundWords(walled, words);
  troopsHooks.playEventSound(col, row, cell, kGateSoundKind, troop, words[0], words[1]);
}

// A part graphic that is set, lies among the level's object rows (which the phases hook answers
// with 0 outside them) and is animated, but has no picture for the frame.
bool part_lacks_frame(uint16_t part, int frame) {
  // The low 12 bits are the definition number; 0 there, like 0xffff for the whole word, means no
  // part.
  if (part == kNoPart || (part & 0xfff) == 0) return false;
  const int definition = part & 0xfff;
  if (controlHooks.objectDefinitionPhases(definition) <= 1) return false;
  return !controlHooks.objectDefinitionHasPicture(definition, frame);
}

// While opening: whether one of the four part graphics of the structure's state has no picture
// for the new frame.
bool opening_blocked(const MapObject& holder, int frame) {
  const Complex* x = complex_of(holder);
  if (!x || x->complexState >= kStructureStates) return false;
  // The type is stored low byte first: bytes 0x34 and 0x12 give 0x1234.
  const int type = holder.params[1] | holder.params[2] << 8;
  // Presetting the entries to no part means that those the hook leaves alone are skipped below.
  uint16_t parts[4] = {kNoPart, kNoPart, kNoPart, kNoPart};
  if (!controlHooks.complexTypeParts(type, x->complexState, parts)) return false;
  for (uint16_t part : parts)
    if (part_lacks_frame(part, frame)) return true;
  return false;
}

}  // namespace

void start_gate_animation(int mapObject, int currentFrame, int targetFrame, int period) {
  if (!mapObjects || mapObject < 1 || mapObject >= mapObjectCapacity) return;
  MapObject& holder = mapObjects[mapObject];
  const int slot = claim_effect_slot(0);
  if (slot < 0) {
    // Without a free slot the gate jumps to its target at once, with no sound and no referee
    // event.
    holder.params[0] = static_cast<uint8_t>(targetFrame);
    return;
  }
  EffectSlot& s = effectSlots[slot];
  s.owner = static_cast<int16_t>(mapObject);
  s.step = static_cast<int16_t>(targetFrame);
  s.length = static_cast<int16_t>(currentFrame);
  s.launchHeight = static_cast<int16_t>(period);
  s.arcB = 0;
  set_effect_slot_kind(slot, kEffectGateAnimation);
  if (const Complex* x = complex_of(holder)) play_gate_sound(*x, currentFrame);
}

void tick_gate_animation(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  MapObject* holder = holder_of(s);
  if (!holder) return free_effect_slot(slot);
  const int period = s.launchHeight;
  int accumulator = s.arcB + ticks;
  int frame = s.length;
  const int target = s.step;
  // A period below 1 would never use up the accumulator: the gate jumps to its target.
  if (period < 1) {
    frame = target;
    holder->params[0] = static_cast<uint8_t>(frame);
  }
  // Each full period moves the frame by one and the rest is kept: period 10 with 7 ticks stored
  // and 15 new ones gives two frames and leaves 2. At the target the frame stands still, so
  // surplus periods cannot overshoot it.
  for (; period >= 1 && accumulator >= period; accumulator -= period) {
    if (frame < target) ++frame;
    if (frame > target) --frame;
    holder->params[0] = static_cast<uint8_t>(frame);
  }
  s.arcB = static_cast<int16_t>(accumulator);
  s.length = static_cast<int16_t>(frame);
  if (frame == target) {
    if (tutorialGoals) {
      // An object without a valid complex is still reported, with state 0.
      const Complex* x = complex_of(*holder);
      troopsHooks.refereeEvent(kRefereeDoorEvent, holder->graphicId, x ? x->complexState : 0);
    }
    return free_effect_slot(slot);
  }
  // The frame that lacks a picture is already in `params[0]` and stays there. The slot ends short
  // of its target, so this path sends no referee event.
  if (frame < target && opening_blocked(*holder, frame)) free_effect_slot(slot);
}
