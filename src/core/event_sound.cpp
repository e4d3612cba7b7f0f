/*
 * Turns the battle's sound events into playing samples along two paths. Continuous kinds are
 * summed per category until a mix event hands the top requests of the two loudest categories to
 * eventSoundSlots; one-shot, ambient and speech kinds start a sample at once, quieter with
 * distance. The slots sound on between mixes because the end of a slot's sample reloads the same
 * handle, so both mix and callback change the slots under sampleLock. A mix leaves the sums
 * standing and soundCategories in loudness order, so a reset event has to come before the next
 * round of requests.
 */
#include "core/event_sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "platform/sys/crt_rand.h"

// Indexed by event_sound_distance, after the check against MAX_HEARING_DISTANCE. The weights stay
// within 1..4, so the divisor 5 - weight used for volumes is 4..1 and never zero: 100 becomes 25,
// 33, 50 or 100.
const int distanceWeight[MAX_HEARING_DISTANCE + 1] = {4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1};
const int groundSoundOffset[30] = {0, 1, 3, 3, 3, 3, 3, 3, 1, 6, 6, 6, 6, 6, 4,
                                   0, 3, 4, 0, 1, 2, 1, 1, 2, 2, 0, 5, 5, 4, 4};
uint8_t unitSoundTable[UNIT_SOUND_TABLE_BYTES];

SoundRequest soundCategories[SOUND_CATEGORIES];
SoundRequest soundRequests[SOUND_CATEGORIES][MAX_SOUND_REQUESTS];
int32_t soundRequestCount[SOUND_CATEGORIES];
// The handle starts at -1 because 0 counts as a handle in use.
EventSoundSlot eventSoundSlots[EVENT_SOUND_SLOTS] = {{0, 0, 0, 0, -1}, {0, 0, 0, 0, -1}};

namespace {

constexpr int kCellWidth = 42;
constexpr int kRowHeight = 34;
constexpr int kMinMixLoudness = 4;
constexpr int kMinSlotVolume = 3;

bool effects_off() { return (soundFlags.load() & SOUND_MUTE_EFFECTS) || (controlFlags.load() & CF_STOP_BATTLE); }

// `n` must be above zero; callers with a variable count test it for more than 1 first.
int random_below(int n) { return plat::rand() % n; }

// A troop the hook does not know reads as all zeros, even if the hook wrote part of it; its figure
// count of 0 then makes its continuous sounds add no loudness.
EventSoundTroop troop_info(int index) {
  EventSoundTroop t;
  if (!coreHooks.eventSoundTroop(index, &t)) t = EventSoundTroop{};
  return t;
}

bool single_outside_group(const EventSoundTroop& t) { return t.fullStrength < 2 && t.groupLink == 0; }

// A continuous sound must be a whole entry of the archive, long enough to be a sample.
bool continuous_sound_valid(int sound) {
  SoundArchiveView view;
  int32_t offset = 0, length = 0;
  if (sound <= 0 || !get_sound_archive(&view) || !sound_entry_key(view, sound, &offset, &length)) return false;
  // Compared by subtraction, so that a large offset plus length cannot overflow.
  return offset >= 0 && length >= 28 && length < view.dataSize - offset;
}

// Adds the loudness to the category's sum and to one request. The bonus goes into the priority
// alone and favours the troops already on the slots, which keeps the choice from flickering:
// loudness 8 from the troop of slot 0 gives priority 10. When all the records are taken the
// request is dropped, though the category's sum has already counted it.
void add_continuous(int kind, int troop, int sound, int loudness) {
  SoundRequest& cat = soundCategories[kind];
  cat.loudness += loudness;
  cat.priority += loudness;
  int bonus = 0;
  if (troop == eventSoundSlots[0].troop) bonus += 2;
  if (troop == eventSoundSlots[1].troop) bonus += 1;
  SoundRequest* list = soundRequests[kind];
  for (int i = 0; i < MAX_SOUND_REQUESTS; ++i) {
    SoundRequest& r = list[i];
    // Requests merge by troop or by sound. The record keeps the troop and sound it was created
    // with, so a second troop making the same sound only makes it louder.
    if (r.sound != 0 && ((r.troop == troop && r.category == kind) || r.sound == sound)) {
      r.loudness += loudness;
      r.priority += loudness + bonus;
      return;
    }
  }
  for (int i = 0; i < MAX_SOUND_REQUESTS; ++i) {
    SoundRequest& r = list[i];
    if (r.sound == 0) {
      r = SoundRequest{static_cast<uint16_t>(sound), loudness, static_cast<int16_t>(troop), loudness + bonus, kind};
      ++soundRequestCount[kind];
      return;
    }
  }
}

void continuous_request(int column, int row, int cell, int kind, int troop, int sound, int value) {
  if (kind == EVENT_SOUND_FOOTSTEP || kind == EVENT_SOUND_FOOTSTEP2) {
    const int terrain = coreHooks.cellTerrain(cell);
    // A terrain outside the table leaves the footstep's base sound as it is.
    if (terrain >= 0 && terrain < 30) sound += groundSoundOffset[terrain];
  } else if (kind == EVENT_SOUND_CRY) {
    if (sound == 0) {
      // A cry without a sound of its own draws one from the general range, 52000 to 52053.
      sound = FIRST_BATTLE_CRY + random_below(BATTLE_CRY_COUNT);
    } else if (value > 1) {
      sound += random_below(value);
    }
  }
  if (!continuous_sound_valid(sound)) return;
  const int d = event_sound_distance(column, row);
  if (d > MAX_HEARING_DISTANCE) return;
  // Loudness grows with the number of figures: 20 figures at distance 5 (weight 3) give 60.
  // EVENT_SOUND_LOUDNESS brings its own factor in `value`.
  const int factor = kind == EVENT_SOUND_LOUDNESS ? value : troop_info(troop).figureCount;
  add_continuous(kind, troop, sound, distanceWeight[d] * factor);
}

void reset_requests() {
  for (int k = 0; k < SOUND_CATEGORIES; ++k) {
    soundCategories[k] = SoundRequest{};
    for (SoundRequest& r : soundRequests[k]) r = SoundRequest{};
    soundRequestCount[k] = 0;
  }
}

// Bubble sorts, so equal values keep their order.
void sort_by_loudness(SoundRequest* records, int count) {
  for (int pass = 0; pass + 1 < count; ++pass) {
    for (int i = 0; i + 1 < count - pass; ++i) {
      if (records[i].loudness < records[i + 1].loudness) std::swap(records[i], records[i + 1]);
    }
  }
}

void sort_by_priority(SoundRequest* records, int count) {
  for (int pass = 0; pass + 1 < count; ++pass) {
    for (int i = 0; i + 1 < count - pass; ++i) {
      if (records[i].priority < records[i + 1].priority) std::swap(records[i], records[i + 1]);
    }
  }
}

// The sound number is left out on purpose of the match: a troop that changes its sound within a
// category still counts as the one playing.
bool slot_plays(const EventSoundSlot& slot, const SoundRequest& c) {
  return slot.troop == c.troop && slot.category == c.category;
}

plat::EndOfSampleHandler slot_handler(int k) { return k == 0 ? on_event_slot0_end : on_event_slot1_end; }

// Called with sampleLock held. The callbacks are removed so that the samples, turned down to 1,
// are not reloaded when they run out.
void silence_slots() {
  for (EventSoundSlot& slot : eventSoundSlots) {
    if (plat::HSAMPLE h = sample_handle(slot.handle)) {
      plat::AIL_set_sample_volume(h, 1);
      plat::AIL_register_EOS_callback(h, nullptr);
    }
    slot.handle = -1;
  }
}

void mix_requests() {
  // Sorting moves the records, so each is given its category number first; it is the way back to
  // the matching request list.
  for (int k = 0; k < SOUND_CATEGORIES; ++k) soundCategories[k].category = k;
  sort_by_loudness(soundCategories, SOUND_CATEGORIES);
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  if (soundCategories[0].loudness < kMinMixLoudness) {
    silence_slots();
    return;
  }
  SoundRequest candidates[EVENT_SOUND_SLOTS];
  for (int k = 0; k < EVENT_SOUND_SLOTS; ++k) {
    const int category = soundCategories[k].category;
    // The whole list is sorted, since free records have priority 0 and sink below requests with a
    // positive one.
    sort_by_priority(soundRequests[category], MAX_SOUND_REQUESTS);
    candidates[k] = soundRequests[category][0];
    // Category 0 is damped more than the others: a loudness of 60 becomes 15 there and 30
    // elsewhere.
    const int shift = candidates[k].category == 0 ? 2 : 1;
    candidates[k].loudness >>= shift;
  }
  SoundRequest& a = candidates[0];
  SoundRequest& b = candidates[1];
  // Keeps a sound on the slot that already plays it when the two categories change rank. If slot 0
  // plays what is now the second candidate, the swap returns it to slot 0 instead of both slots
  // being rewritten.
  if (slot_plays(eventSoundSlots[0], b) && !slot_plays(eventSoundSlots[1], b)) {
    std::swap(a, b);
  } else if (slot_plays(eventSoundSlots[1], a) && !slot_plays(eventSoundSlots[0], a)) {
    std::swap(a, b);
  }
  if (effects_off()) return;
  for (int k = 0; k < EVENT_SOUND_SLOTS; ++k) {
    EventSoundSlot& slot = eventSoundSlots[k];
    const SoundRequest& c = candidates[k];
    const int16_t volume = static_cast<int16_t>(std::clamp(c.loudness, 0, INT16_MAX));
    // A slot whose sample is still running only gets the new values here; slot_ended takes them up
    // when that sample ends. Only a slot without a handle starts a sample, and only above the
    // minimum volume.
    if (slot.handle < 0 || !slot_plays(slot, c)) {
      slot.sound = c.sound;
      slot.volume = volume;
      slot.troop = c.troop;
      slot.category = c.category;
      if (slot.handle < 0 && volume > kMinSlotVolume) {
        slot.handle = static_cast<int16_t>(play_effect_sound(nullptr, slot.sound, volume, 64, -1, 1));
        if (plat::HSAMPLE h = sample_handle(slot.handle)) plat::AIL_register_EOS_callback(h, slot_handler(k));
      }
    } else if (slot.volume != volume) {
      slot.volume = volume;
      if (plat::HSAMPLE h = sample_handle(slot.handle)) {
        // The effects volume is a fraction of 128: volume 40 with sfxVolume 64 gives 20.
        plat::AIL_set_sample_volume(h, volume * sfxVolume.load() >> 7);
      }
    }
  }
}

void slot_ended(int k, plat::HSAMPLE handle) {
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  EventSoundSlot& slot = eventSoundSlots[k];
  // Only the slot's own sample carries it on.
  if (slot.handle < 0 || sample_handle(slot.handle) != handle) return;
  if (effects_off()) {
    slot.handle = -1;
    return;
  }
  int sound = slot.sound;
  // A general battle cry is followed by another random one, while any other sound repeats itself.
  // The slot's own sound number stays unchanged.
  if (slot.category == EVENT_SOUND_CRY && sound >= FIRST_BATTLE_CRY && sound < FIRST_BATTLE_CRY + BATTLE_CRY_COUNT) {
    sound = FIRST_BATTLE_CRY + random_below(BATTLE_CRY_COUNT);
  }
  const int volume = slot.volume * sfxVolume.load() >> 7;
  // `size` goes in as the sound number and comes back as the byte count of the data.
  int32_t size = sound;
  const uint8_t* data = volume > kMinSlotVolume ? resolve_sound_entry(nullptr, &size) : nullptr;
  if (!data) {
    // Giving the handle up lets a later mix start a new sample on this slot.
    slot.handle = -1;
    return;
  }
  load_sample_handle(handle, data, size, volume, 64, 1);
  plat::AIL_start_sample(handle);
  plat::AIL_register_EOS_callback(handle, slot_handler(k));
}

// The first sound index and variant count of pair `n` of a unit sound set.
void unit_sound_pair(int set, int n, int* first, int* variants) {
  // The mask keeps the set inside the table; `n` must be below UNIT_SOUND_PAIRS. Pair 4 of set 2
  // lies at byte 2 * 112 + 16 = 240, low bytes first.
  const uint8_t* p = unitSoundTable + static_cast<size_t>(set & 0xff) * UNIT_SOUND_SET_BYTES + n * 4;
  *first = p[0] | p[1] << 8;
  *variants = p[2] | p[3] << 8;
}

// Pair number for speech event 9 (an order to attack at range), or -1 for no sound.
int ranged_order_pair(const EventSoundTroop& speaker, const EventSoundTroop& other) {
  if (random_below(5) == 0) return 15;
  if (other.fullStrength == 1 && other.groupLink == 0 && random_below(4) == 0) return 16;
  // A lone target always reaches the realm's pairs here, other troops two times in three. A realm
  // without a pair means silence, not the general pair 17.
  if (single_outside_group(other) || random_below(3) < 2) {
    if (speaker.side == REICH1 && other.side == REICH1) return 22;
    switch (other.side) {
      case REICH1: return 18;
      case REICH3: return 19;
      case REICH4: return 20;
      default: return -1;
    }
  }
  return 17;
}

// `value` packs two troop numbers, the speaker in the low 16 bits and the other troop in the high
// 16: 0x00050003 is troop 3 speaking about troop 5.
void unit_speech(int weight, int event, int value) {
  const EventSoundTroop speaker = troop_info(value & 0xffff);
  const EventSoundTroop other = troop_info((value >> 16) & 0xffff);
  const int set = single_outside_group(speaker) ? speaker.soundSetSingle : speaker.soundSet;
  int pair = -1;
  int duelBase = -1;
  switch (event) {
    case 1:
    case 7: pair = 4; break;
    case 2: pair = other.aiStance == 2 || other.aiStance == 152 ? 10 : single_outside_group(other) ? 12 : 13; break;
    case 3: pair = 2; break;
    case 4:
    case 5:
    case 6: duelBase = 250 + (event - 4) * 10; break;
    case 8: pair = 0; break;
    case 9: pair = ranged_order_pair(speaker, other); break;
    case 10: pair = 14; break;
    case 11: pair = 3; break;
    case 12:
    case 13: pair = 1; break;
    case 14: pair = 6; break;
    case 15: pair = 7; break;
    case 16: pair = 8; break;
    case 18: pair = 23; break;
    case 19: pair = 9; break;
    default: break;
  }
  int first = 0, variants = 0;
  if (duelBase >= 0) {
    unit_sound_pair(set, 0, &first, &variants);
    if (first == 0) return;
    // Duel sounds lie at fixed distances from the first sound of pair 0. Event 5 against REICH4
    // adds 260 + 60, and the random variant then picks one of 320 to 324. The zero test comes
    // before this sum, which would hide an empty set.
    first += duelBase + (other.side == REICH3 ? 30 : other.side == REICH4 ? 60 : 0);
    variants = 5;
  } else if (pair >= 0) {
    unit_sound_pair(set, pair, &first, &variants);
  }
  if (first == 0) return;
  if (variants > 1) first += random_below(variants);
  play_speech(nullptr, first, 100 / (5 - weight), 64, -1, 1);
}

}  // namespace

void load_unit_sound_table() {
  std::memset(unitSoundTable, 0, sizeof unitSoundTable);
  // A failed read may leave part of the data behind, so the table is cleared again; a first sound
  // of 0 means no speech.
  if (coreHooks.unitArchiveRead(0, unitSoundTable, sizeof unitSoundTable) < 0) {
    std::memset(unitSoundTable, 0, sizeof unitSoundTable);
  }
}

void store_unit_sound_set(int index, const uint8_t* set) {
  if (index < 0 || index >= UNIT_SOUND_SETS || !set) return;
  std::memcpy(unitSoundTable + static_cast<size_t>(index) * UNIT_SOUND_SET_BYTES, set, UNIT_SOUND_SET_BYTES);
}

int event_sound_distance(int column, int row) {
  int32_t x = 0, y = 0;
  coreHooks.viewScroll(&x, &y);
  const int centreColumn = x / kCellWidth + 5;
  const int centreRow = y / kRowHeight + 4;
  // Columns and rows are added and scaled by 11/16: 8 columns and 4 rows away give 132 >> 4 = 8.
  // The last audible sum is 18 cells, which gives 12; 19 give 13.
  return (std::abs(column - centreColumn) + std::abs(row - centreRow)) * 11 >> 4;
}

// The meaning of `sound` depends on the kind: an archive sound number, an index into
// ambientSounds, or the event number for speech.
void play_event_sound(int column, int row, int cell, int kind, int troop, int sound, int value) {
  switch (kind) {
    case EVENT_SOUND_NOISE:
    case EVENT_SOUND_FOOTSTEP:
    case EVENT_SOUND_FOOTSTEP2:
    case EVENT_SOUND_CRY:
    case EVENT_SOUND_LOUDNESS: continuous_request(column, row, cell, kind, troop, sound, value); return;
    case EVENT_SOUND_RESET: reset_requests(); return;
    case EVENT_SOUND_MIX: mix_requests(); return;
    default: break;
  }
  const int d = event_sound_distance(column, row);
  if (d > MAX_HEARING_DISTANCE) return;
  const int weight = distanceWeight[d];
  if (kind == EVENT_SOUND_ONESHOT) {
    if (value > 1) sound += random_below(value);
    play_effect_sound(nullptr, sound, 100 / (5 - weight), 64, -1, 1);
  } else if (kind == EVENT_SOUND_AMBIENT) {
    if (value > 1) sound += random_below(value);
    // Checked after the random variant is added, as that can carry the index past the end.
    if (sound < 0 || sound >= MAX_AMBIENT_SOUNDS || !ambientSounds[sound].data) return;
    const AmbientSound& entry = ambientSounds[sound];
    play_effect_sound(entry.data, entry.size, entry.volume / (5 - weight), 64, -1, 1);
  } else if (kind == EVENT_SOUND_SPEECH) {
    unit_speech(weight, sound, value);
  }
}

void on_event_slot0_end(plat::HSAMPLE handle) { slot_ended(0, handle); }
void on_event_slot1_end(plat::HSAMPLE handle) { slot_ended(1, handle); }

void reset_event_sounds() {
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  reset_requests();
  // The samples themselves are not stopped; with the handle at -1 a late end callback returns
  // without reloading.
  for (EventSoundSlot& slot : eventSoundSlots) slot = EventSoundSlot{0, 0, 0, 0, -1};
  std::memset(unitSoundTable, 0, sizeof unitSoundTable);
}
