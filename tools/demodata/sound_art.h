// The demo data set's sounds, made of generated tones and noises: footsteps per kind of ground,
// armour noise, battle cries, bow shots, impacts and deaths, the spells' and effects' sounds, the
// interface clicks, two voices (one per realm) for the unit speech, and the background loops
// (wind, water, fire, forest, birds). They fill the sound archive "snd.dat"/"snd.key", the ambient
// list "Sounds.txt" and the unit sound table at the start of "new_unit.dat", and the unit types'
// sound fields point into them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testdata/editor_dataset.h"

struct Troop;

namespace demodata {

// Entry indices of the sound archive.
namespace sound_ids {
constexpr int kHover = 22, kClick = 23;          // the command bar's
constexpr int kFootsteps = 1000;                 // + the ground's footstep offset 0..6
constexpr int kHooves = 1010;                    // the same for horses
constexpr int kArmourNoise = 1020;               // a troop on the move
constexpr int kBowShot = 1100, kBowShots = 3;    // variants
constexpr int kArrowHit = 1110, kArrowHits = 3;  // a missile landing
constexpr int kDeath = 1200, kDeaths = 4;        // a figure falling
constexpr int kVoices = 2000, kVoiceSpan = 400;  // realm r's speech from kVoices + r * kVoiceSpan
constexpr int kSpeechPairs = 24, kSpeechVariants = 2;
constexpr int kFirstCry = 52000, kCries = 54;  // the random battle cries
constexpr int kBurst = 52063, kExplosion = 52134;
constexpr int kFirstSpell = 54000, kSpells = 100;  // spells, abilities and effects
constexpr int kAbility = 60000;
constexpr int kBirdsDay = 60049, kBirdsNight = 60222;
}  // namespace sound_ids

// Unit sound sets of the two realms (the set numbers in a troop's bytes +474 and +475).
constexpr int kFirstRealmSoundSet = 1, kSecondRealmSoundSet = 2;
constexpr uint32_t kSoundRate = 22050;
constexpr uint32_t kSoundBlock = 512;

// Every sound's samples by entry index.
std::map<int, std::vector<int16_t>> demo_sounds();
// "Sounds.txt": the ambient lists of every kind the battle plays.
std::string sounds_text();
// The unit sound table (256 sets of 28 pairs of first index and variants): the two realms' sets.
std::vector<uint8_t> unit_sound_table();
// A unit type's sound fields: steps (hooves for cavalry), noise, a random battle cry, death, and for
// a shooter its shot and its missile; the sets of its realm (`secondRealm`).
void give_unit_sounds(Troop& t, bool secondRealm);

// Adds "gh2lib/snd.dat", "gh2lib/snd.key" and "Scripts/Sounds.txt" to the files.
void add_demo_sounds(testdata::DatasetFiles& files);

}  // namespace demodata
