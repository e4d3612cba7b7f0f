/*
 * Builds the demo sounds as descriptions first and samples last. Small builders such as
 * footstep(), spell() or background() combine voices from voice(), with_vibrato() and overtone()
 * into a Tone, which is a list of voices plus a seed. demo_sounds() and add_backgrounds() turn
 * those tones into samples at kSoundRate and store them by entry index, and add_demo_sounds()
 * packs the map into the archive. The indices tie everything together: sounds_text(),
 * unit_sound_table() and give_unit_sounds() refer to the same entries by number, so moving a sound
 * means moving its references too.
 */
#include "demodata/sound_art.h"

#include "battle/troops/troop_records.h"
#include "core/event_sound.h"
#include "demodata/elite_units.h"
#include "testdata/media.h"
#include "testdata/sound_files.h"
#include "testdata/testdata.h"

namespace demodata {

namespace {

using testdata::Tone;
using testdata::ToneVoice;
namespace s = sound_ids;

// Delay and attack come last with defaults, so a plain call starts at once with a very short
// swell. Callers that need a soft start must also spell out the delay, as in "0, 0.05f".
ToneVoice voice(ToneVoice::Wave wave, float startHz, float endHz, float seconds, float decay, float loudness,
                float delay = 0, float attack = 0.005f) {
  ToneVoice v;
  v.wave = wave;
  v.startHz = startHz;
  v.endHz = endHz;
  v.seconds = seconds;
  v.decay = decay;
  v.loudness = loudness;
  v.delay = delay;
  v.attack = attack;
  return v;
}

// A little spread per variant: 0, 1, 2, ... give factors around 1.
float spread(int variant, float step) { return 1 + step * static_cast<float>(variant % 5 - 2); }

// The voice with a pitch wobble of `hz`, `depth` a fraction of the pitch.
ToneVoice with_vibrato(ToneVoice v, float hz, float depth) {
  // The voice was taken by value, so the caller's own copy keeps its steady pitch.
  v.vibratoHz = hz;
  v.vibratoDepth = depth;
  return v;
}
// A square-wave overtone of the voice at `times` its pitch.
ToneVoice overtone(ToneVoice v, float times, float loudness) {
  // Length, decay, delay, attack and vibrato carry over from the base voice, so the overtone
  // starts, wobbles and fades together with it. Since the vibrato depth is a fraction of the
  // pitch, it still fits after the pitch is multiplied.
  v.wave = ToneVoice::kSquare;
  v.startHz *= times;
  v.endHz *= times;
  v.loudness = loudness;
  return v;
}

// Steps by the ground's footstep offset: open ground, road and rock, gravel, fields and forest,
// snow, bridge planks, water.
Tone footstep(int ground) {
  // The seeds 10 to 16 follow the ground number, and hooves() derives its own from them. Ground 0
  // and numbers outside 1..6 take the default step.
  constexpr auto N = ToneVoice::kNoise;
  switch (ground) {
    case 1: return {{voice(N, 3000, 2500, 0.06f, 60, 0.5f), voice(N, 800, 600, 0.08f, 45, 0.3f)}, 11};
    case 2: return {{voice(N, 1500, 1200, 0.1f, 35, 0.45f)}, 12};
    case 3: return {{voice(N, 2500, 1500, 0.18f, 15, 0.3f, 0, 0.03f)}, 13};
    case 4: return {{voice(N, 1800, 1600, 0.09f, 25, 0.4f), voice(N, 2200, 1800, 0.08f, 30, 0.3f, 0.07f)}, 14};
    case 5: return {{voice(ToneVoice::kTriangle, 180, 140, 0.12f, 30, 0.5f), voice(N, 600, 400, 0.1f, 40, 0.3f)}, 15};
    case 6: return {{voice(N, 2000, 600, 0.3f, 10, 0.45f, 0, 0.02f)}, 16};
    default: return {{voice(N, 400, 300, 0.12f, 30, 0.55f), voice(ToneVoice::kSine, 90, 70, 0.1f, 40, 0.4f)}, 10};
  }
}

// A horse's hooves: two beats of the ground's step, deeper, the second a little later.
Tone hooves(int ground) {
  Tone t = footstep(ground);
  // The seed moves from 10..16 to 60..66, so the hooves do not share a seed with the footsteps
  // they are derived from.
  Tone out{{}, t.seed + 50};
  for (float at : {0.0f, 0.11f}) {
    for (ToneVoice v : t.voices) {
      v.startHz *= 0.7f;
      v.endHz *= 0.7f;
      // Adding to the delay instead of setting it keeps the spacing inside a step. For ground 4
      // the second voice sits at 0.07, so it lands at 0.07 and 0.18.
      v.delay += at;
      out.voices.push_back(v);
    }
  }
  return out;
}

// Metal on metal as a troop marches: clinks of two pitches.
Tone armour_noise() {
  Tone t{{}, 20};
  const float at[] = {0, 0.09f, 0.2f, 0.31f};
  // The clinks start at 2200 and 2500 Hz in turn and end at 2150, each with a short noise at the
  // same moment. The uneven gaps in `at` keep them from sounding like a regular beat.
  for (int i = 0; i < 4; ++i) {
    t.voices.push_back(
        voice(ToneVoice::kSquare, 2200 + 300.0f * static_cast<float>(i % 2), 2150, 0.08f, 45, 0.12f, at[i]));
    t.voices.push_back(voice(ToneVoice::kNoise, 5000, 4000, 0.04f, 60, 0.1f, at[i]));
  }
  return t;
}

// A shout: a voiced tone rising with a little vibrato, a harmonic and breath.
Tone battle_cry(int n) {
  // Pitch repeats after 20 cries and length after 7, so the pair repeats only after 140, well
  // beyond the 54 cries that are made. Cry 0 rises from 140 to 182 Hz over 0.45 s; cry 8 starts at
  // 188 Hz and lasts 0.46 s.
  const float f0 = 140 + 6.0f * static_cast<float>(n % 20);
  const float length = 0.45f + 0.01f * static_cast<float>(n % 7);
  const ToneVoice main = with_vibrato(voice(ToneVoice::kTriangle, f0, f0 * 1.3f, length, 2, 0.45f, 0, 0.05f), 6, 0.03f);
  return {{main, overtone(main, 2, 0.12f), voice(ToneVoice::kNoise, 1200, 1500, length, 3, 0.1f, 0, 0.05f)},
          static_cast<uint32_t>(100 + n)};
}

// A bow's twang and the arrow's whoosh; an arrow striking; a figure's groan and fall.
Tone bow_shot(int n) {
  // With three variants the factors are 0.88, 0.94 and 1, so the first shot's twang starts near
  // 194 Hz. The whoosh keeps its pitch.
  const float k = spread(n, 0.06f);
  return {{voice(ToneVoice::kTriangle, 220 * k, 180 * k, 0.35f, 12, 0.45f),
           voice(ToneVoice::kNoise, 4000, 1000, 0.12f, 25, 0.3f, 0.02f)},
          static_cast<uint32_t>(200 + n)};
}

Tone arrow_hit(int n) {
  // The factors for the three variants are 0.8, 0.9 and 1. They change the noise of the impact,
  // while the low thud stays the same.
  const float k = spread(n, 0.1f);
  return {
      {voice(ToneVoice::kNoise, 900 * k, 700 * k, 0.1f, 40, 0.55f), voice(ToneVoice::kSine, 150, 90, 0.1f, 30, 0.4f)},
      static_cast<uint32_t>(300 + n)};
}

Tone death(int n) {
  const float k = spread(n, 0.08f);
  // The groan lasts 0.6 s and the two voices of the fall begin at 0.45 s, so the body lands while
  // the groan is still fading. Lengthening one without moving the other changes that overlap.
  const ToneVoice groan = with_vibrato(voice(ToneVoice::kTriangle, 200 * k, 90 * k, 0.6f, 4, 0.4f, 0, 0.03f), 5, 0.05f);
  return {{groan, voice(ToneVoice::kNoise, 300, 200, 0.2f, 20, 0.5f, 0.45f),
           voice(ToneVoice::kSine, 70, 50, 0.2f, 25, 0.4f, 0.45f)},
          static_cast<uint32_t>(400 + n)};
}

// A spoken call: two voiced syllables at the voice's pitch, their melody set by the phrase.
Tone speech(float pitch, int phrase) {
  // The factor runs from 0.85 to 1.15 and repeats every seven phrases; phrase 3 gives 1, a level
  // first syllable.
  const float up = 1 + 0.05f * static_cast<float>(phrase % 7 - 3);
  Tone t{{}, static_cast<uint32_t>(500 + phrase)};
  for (int syllable = 0; syllable < 2; ++syllable) {
    // The second syllable starts at the pitch where the first ended, so the melody is unbroken.
    // Phrase 0 at pitch 115 goes from 115 to 97.75 Hz, then up to 103.5.
    const float from = pitch * (syllable == 0 ? 1 : up), to = pitch * (syllable == 0 ? up : 0.9f);
    // A syllable lasts 0.13 s and the next starts 0.15 s after it began, which leaves a gap of
    // 0.02 s between them.
    const float at = 0.15f * static_cast<float>(syllable);
    const ToneVoice v = with_vibrato(voice(ToneVoice::kTriangle, from, to, 0.13f, 6, 0.4f, at, 0.02f), 7, 0.02f);
    t.voices.push_back(v);
    t.voices.push_back(overtone(v, 3, 0.08f));
  }
  return t;
}

// A spell's shimmer: a chime and its fifth; every third a rumble under it.
Tone spell(int n) {
  // Ten pitches from 600 to 1320 Hz combine with the rumble of every third spell, so the voices
  // repeat after 30 numbers. Spells 0 and 30 then differ in their seed alone.
  const float f = 600 + 80.0f * static_cast<float>(n % 10);
  const ToneVoice chime = with_vibrato(voice(ToneVoice::kSine, f, f * 1.05f, 0.6f, 5, 0.35f), 9, 0.01f);
  Tone t{{chime, voice(ToneVoice::kSine, f * 1.5f, f * 1.55f, 0.5f, 6, 0.2f, 0.05f)}, static_cast<uint32_t>(600 + n)};
  if (n % 3 == 0) t.voices.push_back(voice(ToneVoice::kNoise, 500, 150, 0.5f, 5, 0.35f, 0, 0.02f));
  return t;
}

// The catapult's arm: a creak of the rope, then the thump of the arm against its bar.
Tone engine_shot(int n) {
  // The thump is set at 0.22 s, just before the 0.25 s creak runs out, so the two join without a
  // pause.
  const float k = spread(n, 0.05f);
  return {{voice(ToneVoice::kSquare, 140 * k, 90 * k, 0.25f, 10, 0.3f),
           voice(ToneVoice::kNoise, 500, 200, 0.2f, 18, 0.6f, 0.22f),
           voice(ToneVoice::kSine, 70, 45, 0.3f, 12, 0.6f, 0.22f)},
          static_cast<uint32_t>(400 + n)};
}

// A stone crashing into the ground.
Tone stone_hit(int n) {
  // The factor scales the starting pitches but not the final ones, so the variants fall to the
  // same 300 and 40 Hz from different heights.
  const float k = spread(n, 0.08f);
  return {
      {voice(ToneVoice::kNoise, 1200 * k, 300, 0.45f, 7, 0.7f), voice(ToneVoice::kSine, 80 * k, 40, 0.35f, 9, 0.6f)},
      static_cast<uint32_t>(500 + n)};
}

// demo_sounds() uses this for both kBurst and kExplosion; the seed is what tells the two apart.
Tone explosion(uint32_t seed) {
  return {{voice(ToneVoice::kNoise, 800, 150, 1.0f, 3, 0.8f), voice(ToneVoice::kSine, 60, 40, 0.6f, 5, 0.5f)}, seed};
}

Tone interface_sound(bool click) {
  if (click)
    return {
        {voice(ToneVoice::kSquare, 800, 700, 0.03f, 80, 0.3f), voice(ToneVoice::kNoise, 3000, 3000, 0.02f, 90, 0.2f)},
        30};
  return {{voice(ToneVoice::kSine, 1200, 1300, 0.04f, 50, 0.25f)}, 31};
}

// A steady background of layered noise: each layer swells in and dies away, so the loop breathes.
Tone background(float lowHz, float highHz, float seconds, float loudness, uint32_t seed) {
  Tone t{{}, seed};
  for (int layer = 0; layer < 3; ++layer) {
    // The layers start at 0, a quarter and half of the length and run to its end. For 2 seconds
    // that is 0, 0.5 and 1 s, with lengths of 2, 1.5 and 1 s, so none of them reaches past the
    // loop.
    const float at = seconds * 0.25f * static_cast<float>(layer);
    const float length = seconds - at;
    t.voices.push_back(voice(ToneVoice::kNoise, lowHz, highHz, length, 0.6f, loudness / 2, at, length * 0.3f));
  }
  // This layer has no decay and sweeps the opposite way, which keeps some sound under the swelling
  // layers for the whole loop.
  t.voices.push_back(voice(ToneVoice::kNoise, highHz, lowHz, seconds, 0, loudness / 3, 0, 0.3f));
  return t;
}

// Short sharp noises at fixed moments over a background: fire's crackle, water's bubbles.
void add_pops(Tone& t, ToneVoice::Wave wave, float hz, float seconds, int count, float loudness) {
  for (int i = 0; i < count; ++i) {
    // Multiplying by 37 shuffles the pops over `count` equal time slots, so their pitches do not
    // climb in a recognisable order. With 10 pops over 2.5 s, pop 1 takes slot 7 and starts at
    // 1.75 s. The count must not be a multiple of 37: slots would be shared, and with 37 itself
    // every pop would fall on 0.
    const float at = seconds * static_cast<float>((i * 37) % count) / static_cast<float>(count);
    t.voices.push_back(voice(wave, hz * spread(i, 0.1f), hz * spread(i, 0.1f) * (wave == ToneVoice::kSine ? 1.6f : 1),
                             0.03f, 60, loudness, at));
  }
}

Tone birds(bool night) {
  Tone t{{}, night ? 41u : 40u};
  if (night) {  // an owl: two low hoots
    for (int i = 0; i < 2; ++i) t.voices.push_back(voice(ToneVoice::kSine, 420, 360, 0.3f, 3, 0.35f, 0.5f * i, 0.05f));
    return t;
  }
  for (int i = 0; i < 6; ++i) {
    // The extra 0.3 s from the fourth chirp on splits the song into two groups of three, starting
    // at 0, 0.11, 0.22 and at 0.63, 0.74, 0.85 s.
    const float at = 0.11f * static_cast<float>(i) + (i >= 3 ? 0.3f : 0);
    t.voices.push_back(voice(ToneVoice::kSine, 3000 + 150.0f * i, 4200, 0.07f, 20, 0.25f, at));
  }
  return t;
}

Tone creak(float hz, uint32_t seed) {
  // The fast, deep wobble of 15 Hz and 8 percent is what makes a falling tone sound like rubbing
  // wood. The gate and the door differ in pitch and seed.
  const ToneVoice v = with_vibrato(voice(ToneVoice::kTriangle, hz, hz * 0.8f, 0.8f, 2, 0.35f, 0, 0.05f), 15, 0.08f);
  return {{v, voice(ToneVoice::kNoise, 700, 500, 0.8f, 2, 0.1f, 0, 0.05f)}, seed};
}

// Compared with a troop's groupClass in give_unit_sounds() to choose hooves over footsteps.
constexpr uint8_t kCavalryClass = 162;

// Entries of the background sounds, in the order of "Sounds.txt".
constexpr int kFire = 60050, kWind = 60060, kForest = 60070, kWater = 60080, kThunder = 60090, kWaterfall = 60095;
// These numbers and those above are written out again as text in sounds_text(), so a change here
// must be made there as well.
constexpr int kGate = 60100, kDoor = 60101, kSwitch = 60102, kCrickets = 60110;

// The looped kinds get several variants on consecutive indices, with pitch and seed moved by the
// variant number. Writing an index that is already in the map replaces its sound without notice,
// so the ranges must stay apart.
void add_backgrounds(std::map<int, std::vector<int16_t>>& out) {
  auto put = [&out](int index, const Tone& t) { out[index] = testdata::tone_samples(t, kSoundRate); };
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<float>(i);
    Tone fire = background(600 + 100 * k, 900, 2, 0.35f, 70 + i);
    add_pops(fire, ToneVoice::kNoise, 5000, 2, 14 + i, 0.35f);
    put(kFire + i, fire);
    put(kWind + i, background(250 + 60 * k, 500, 3, 0.5f, 80 + i));
    put(kForest + i, background(2000 + 300 * k, 2800, 2.5f, 0.2f, 90 + i));
    Tone water = background(1100 + 100 * k, 1400, 2.5f, 0.3f, 100 + i);
    add_pops(water, ToneVoice::kSine, 500, 2.5f, 10, 0.15f);
    put(kWater + i, water);
  }
  for (int i = 0; i < 2; ++i) {
    Tone thunder = background(200, 80, 2.5f, 0.9f, 110 + i);
    // A short, sharp crack at the start, over the long low roll that background() supplies.
    thunder.voices.push_back(voice(ToneVoice::kNoise, 1500, 300, 0.3f, 8, 0.6f));
    put(kThunder + i, thunder);
  }
  put(kWaterfall, background(3000, 2500, 3, 0.45f, 120));
  put(kGate, creak(90, 121));
  put(kDoor, creak(160, 122));
  put(kSwitch, {{voice(ToneVoice::kSquare, 600, 500, 0.04f, 60, 0.3f),
                 voice(ToneVoice::kSquare, 400, 350, 0.05f, 60, 0.3f, 0.12f)},
                123});
  Tone crickets{{}, 124};
  // Chirps come every 0.17 s, shifted by 0, 0.02 or 0.04 s in turn so that they do not tick
  // evenly. Chirp 2 starts at 0.38 s.
  for (int i = 0; i < 12; ++i)
    crickets.voices.push_back(voice(ToneVoice::kSquare, 4500, 4500, 0.05f, 20, 0.08f, 0.17f * i + (i % 3) * 0.02f));
  put(kCrickets, crickets);
  put(s::kBirdsDay, birds(false));
  put(s::kBirdsNight, birds(true));
}

// The two realms' voices: a deep one for the first, a higher one for the second.
constexpr float kVoicePitch[2] = {115, 165};
// The hero duel's calls lie this far above a set's first pair: three events of ten, the other
// realm's 0, 30 or 60 on top, five variants each.
constexpr int kDuelFirst = 250, kDuelSpan = 90;

}  // namespace

// The index ranges must not overlap, since a later put() would overwrite an earlier sound. The
// cries, for example, fill 52000 to 52053 and stay below kBurst at 52063.
std::map<int, std::vector<int16_t>> demo_sounds() {
  std::map<int, std::vector<int16_t>> out;
  auto put = [&out](int index, const Tone& t) { out[index] = testdata::tone_samples(t, kSoundRate); };
  put(s::kHover, interface_sound(false));
  put(s::kClick, interface_sound(true));
  for (int g = 0; g <= 6; ++g) put(s::kFootsteps + g, footstep(g));
  for (int g = 0; g <= 6; ++g) put(s::kHooves + g, hooves(g));
  put(s::kArmourNoise, armour_noise());
  for (int i = 0; i < s::kBowShots; ++i) put(s::kBowShot + i, bow_shot(i));
  for (int i = 0; i < s::kArrowHits; ++i) put(s::kArrowHit + i, arrow_hit(i));
  for (int i = 0; i < s::kDeaths; ++i) put(s::kDeath + i, death(i));
  for (int i = 0; i < s::kEngineShots; ++i) put(s::kEngineShot + i, engine_shot(i));
  for (int i = 0; i < s::kStoneHits; ++i) put(s::kStoneHit + i, stone_hit(i));
  for (int realm = 0; realm < 2; ++realm) {
    const int first = s::kVoices + realm * s::kVoiceSpan;
    // The running number i is both the place in the realm's range and the phrase, so the two
    // variants of a pair get different melodies. The first realm fills 2000 to 2047, the second
    // 2400 to 2447, in the layout unit_sound_table() counts on.
    for (int i = 0; i < s::kSpeechPairs * s::kSpeechVariants; ++i) put(first + i, speech(kVoicePitch[realm], i));
    // Five of every ten indices are filled and the rest stay absent from the map. For the first
    // realm that gives 2250 to 2254, then 2260 to 2264, up to 2334, still below the second realm's
    // start at 2400.
    for (int i = 0; i < kDuelSpan; ++i)
      if (i % 10 < 5) put(first + kDuelFirst + i, speech(kVoicePitch[realm] * 1.1f, 100 + i));
  }
  for (int i = 0; i < s::kCries; ++i) put(s::kFirstCry + i, battle_cry(i));
  put(s::kBurst, explosion(130));
  put(s::kExplosion, explosion(131));
  for (int i = 0; i < s::kSpells; ++i) put(s::kFirstSpell + i, spell(i));
  put(s::kAbility, spell(7));
  add_backgrounds(out);
  return out;
}

std::string sounds_text() {
  const std::vector<std::string> lines = {
      "// Background sounds: entries of snd.dat, after a comma their volume (0..127, else 80)",
      "Feuer:60050,90; 60051,90; 60052,90",
      "Wind:60060; 60061; 60062,70",
      "Wald:60070; 60071; 60072",
      "Wasser:60080; 60081; 60082",
      "Gewitter:60090,110; 60091,110",
      "Wasserfall:60095",
      "WaldNacht:60110,60",
      "Tuerauf:60101",
      "Torauf:60100",
      "Schalter:60102",
  };
  return testdata::script_text(lines);
}

std::vector<uint8_t> unit_sound_table() {
  // Zero filling matters: sets of other numbers, and pairs after the speech pairs within a set,
  // keep index 0 and a variant count of 0.
  std::vector<uint8_t> table(UNIT_SOUND_TABLE_BYTES, 0);
  const int sets[2] = {kFirstRealmSoundSet, kSecondRealmSoundSet};
  for (int realm = 0; realm < 2; ++realm) {
    uint8_t* set = table.data() + static_cast<size_t>(sets[realm]) * UNIT_SOUND_SET_BYTES;
    for (int pair = 0; pair < s::kSpeechPairs; ++pair) {
      // Must follow the same layout as the speech loop in demo_sounds(). Pair 3 of the first realm
      // starts at 2006, stored low byte first as 0xD6, 0x07, then the variant count; the fourth
      // byte stays 0.
      const int first = s::kVoices + realm * s::kVoiceSpan + pair * s::kSpeechVariants;
      set[pair * 4] = static_cast<uint8_t>(first);
      set[pair * 4 + 1] = static_cast<uint8_t>(first >> 8);
      set[pair * 4 + 2] = s::kSpeechVariants;
    }
  }
  return table;
}

void give_unit_sounds(Troop& t, bool secondRealm) {
  t.noiseSound = s::kArmourNoise;
  t.footstepSound1 = t.groupClass == kCavalryClass ? s::kHooves : s::kFootsteps;
  t.footstepSound2 = 0;
  t.battleCrySound = 0;  // a random cry
  // The variant counts are stored in the order cry, shot, death, missile, which is not the order
  // in which this function sets them.
  t.soundVariants[0] = 0;
  t.deathSound = s::kDeath;
  t.soundVariants[2] = s::kDeaths;
  // The heavy ball must be tested before the general case, or catapults would get the bow's
  // sounds. A troop that matches neither branch keeps the shot and missile fields it came with.
  if (t.rangedKind == kHeavyBallWeapon) {
    t.shotSound = s::kEngineShot;
    t.soundVariants[1] = s::kEngineShots;
    t.missileSound = s::kStoneHit;
    t.soundVariants[3] = s::kStoneHits;
  } else if (t.rangedKind != 0) {
    t.shotSound = s::kBowShot;
    t.soundVariants[1] = s::kBowShots;
    t.missileSound = s::kArrowHit;
    t.soundVariants[3] = s::kArrowHits;
  }
  t.soundSetSingle = t.soundSet = static_cast<uint8_t>(secondRealm ? kSecondRealmSoundSet : kFirstRealmSoundSet);
}

void add_demo_sounds(testdata::DatasetFiles& files) {
  // Data and keys come from one build and must be stored as a pair, since the keys describe this
  // very data.
  const testdata::ArchiveImage archive = testdata::build_sound_archive(demo_sounds(), kSoundRate, kSoundBlock);
  files["gh2lib/snd.dat"] = archive.data;
  files["gh2lib/snd.key"] = testdata::key_bytes(archive.keys);
  const std::string text = sounds_text();
  files["Scripts/Sounds.txt"] = std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace demodata
