/*
 * Adds a fixed list of unit types to a data set's unit archive by cloning entries already in it.
 * For each type, add_camp_unit_types copies the model's entry, changes name, type id and price,
 * appends the copy to the data file and points the type's key at it. The model types therefore
 * have to be in the archive before the call.
 */
#include "demodata/camp_units.h"

#include <cstdio>
#include <cstring>

#include "battle/troops/troop_records.h"
#include "demodata/elite_units.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset_parts.h"

namespace demodata {

namespace {

namespace b = testdata::battle_ids;

// Keys are indexed by type id: type 14 has its offset at byte 112 and its length at byte 116.
constexpr size_t kKeyBytes = 8;  // an entry's offset and length

int32_t key_at(const std::vector<uint8_t>& keys, size_t at) {
  int32_t v;
  // at() throws when the key starts past the end of the table, so an unknown model cannot be read
  // as a key.
  std::memcpy(&v, &keys.at(at), sizeof v);
  return v;
}

}  // namespace

const std::vector<CampUnitType>& camp_unit_types() {
  constexpr int kFoot = b::kSwordsmen, kSpear = b::kSpearmen, kArcher = b::kArchers, kRider = b::kCavalry;
  const int kMage = elite_type(EliteKind::mage, 0), kHero = elite_type(EliteKind::hero, 0),
            kEngine = elite_type(EliteKind::catapult, 0);
  // Built once, on the first call, so the pointers camp_unit returns stay valid. Umlauts are
  // single Latin-1 bytes written in octal, which ends after three digits; a hexadecimal escape
  // would swallow the c that follows in "Leibw\344chter".
  static const std::vector<CampUnitType> types = {
      {14, kHero, "Hauptmann", 350},
      {16, kRider, "Leichte Reiter", 160},
      {17, kFoot, "Miliz", 60},
      {18, kSpear, "Hellebardiere", 130},
      {19, kRider, "Lanzenreiter", 220},
      {20, kArcher, "Armbrustsch\374tzen", 150},
      {21, kSpear, "Pikeniere", 120},
      {22, kArcher, "Langbogensch\374tzen", 170},
      {23, kArcher, "Sp\344her", 90},
      {24, kFoot, "Landsknechte", 140},
      {25, kFoot, "Gardisten", 180},
      {26, kRider, "Ritter", 320},
      {27, kMage, "Ordensnovize", 150},
      {29, kMage, "Ordensbruder", 300},
      {31, kHero, "Ordensmeister", 450},
      {33, kRider, "Schwere Reiter", 300},
      {34, kRider, "K\374rassiere", 280},
      {35, kRider, "Dragoner", 240},
      {36, kMage, "Priester", 250},
      {38, kMage, "Hohepriester", 400},
      {40, kMage, "Heiler", 200},
      {42, kFoot, "Schildtr\344ger", 120},
      {43, kArcher, "Pl\344nkler", 110},
      {44, kEngine, "Ballista", 250},
      {45, kFoot, "Zweih\344nder", 190},
      {46, kEngine, "Onager", 280},
      {47, kRider, "Ordensritter", 380},
      {48, kArcher, "Speerwerfer", 130},
      {49, kEngine, "Blide", 450},
      {50, kEngine, "Mange", 350},
      {51, kEngine, "Skorpion", 220},
      {52, kSpear, "Palastwache", 200},
      {53, kMage, "Feuermagier", 450},
      {55, kMage, "Wassermagier", 450},
      {57, kMage, "Luftmagier", 450},
      {59, kMage, "Erdmagier", 450},
      {61, kFoot, "Veteranen", 210},
      {62, kSpear, "Bauernaufgebot", 50},
      {63, kRider, "Leibgarde zu Pferd", 360},
      {64, kArcher, "Schleuderer", 80},
      {65, kFoot, "S\366ldner", 150},
      {66, kRider, "Kundschafter", 140},
      {67, kEngine, "Wurfmaschine", 420},
      {68, kEngine, "Steinschleuder", 300},
      {69, kFoot, "Pioniere", 120},
      {70, kMage, "Feldscher", 180},
      {71, kEngine, "Schwere Blide", 600},
      {72, kEngine, "Feldkatapult", 380},
      {73, kHero, "Bannertr\344ger", 250},
      {74, kFoot, "Leibw\344chter", 220},
      {252, kFoot, "Meuchler", 260},
      {253, kMage, "Inquisitor", 380},
  };
  return types;
}

// Returns null for an id outside the list, so callers have to check.
const CampUnitType* camp_unit(int typeId) {
  for (const CampUnitType& c : camp_unit_types())
    if (c.typeId == typeId) return &c;
  return nullptr;
}

void add_camp_unit_types(testdata::DatasetFiles& files) {
  // at() throws if the data set lacks either of the two files.
  std::vector<uint8_t>& units = files.at("gh2lib/new_unit.dat");
  std::vector<uint8_t>& keys = files.at("gh2lib/new_unit.key");
  for (const CampUnitType& c : camp_unit_types()) {
    const size_t model = static_cast<size_t>(c.model) * kKeyBytes;
    const auto from = units.begin() + key_at(keys, model);
    // The copy is needed because the insert below may move the storage of `units`, which would
    // leave `from` dangling.
    std::vector<uint8_t> entry(from, from + key_at(keys, model + 4));
    Troop t;
    // The entry starts with a Troop record; what follows it is taken over from the model
    // unchanged.
    std::memcpy(&t, entry.data(), sizeof t);
    // A name too long for the field is cut and still ends in a null byte.
    std::snprintf(t.name, sizeof t.name, "%s", c.name);
    t.unitTypeId = static_cast<uint16_t>(c.typeId);
    t.value = c.price;
    std::memcpy(entry.data(), &t, sizeof t);
    // Type 252 has its key at byte 2016, so the table must reach 2024 bytes. From a table ending
    // after type 74, at 600 bytes, the loop adds 178 keys, the last of which is then overwritten.
    const size_t at = static_cast<size_t>(c.typeId) * kKeyBytes;
    // Types past the last entry: the ones between stay absent (offset -1).
    while (keys.size() < at + kKeyBytes) {
      testdata::dataset::put32(keys, -1);
      testdata::dataset::put32(keys, 0);
    }
    // The offset is the data size before the insert, so the key has to be made first. If the type
    // already had an entry, its key now leads to the new one and the old bytes stay in the file.
    const int32_t key[2] = {static_cast<int32_t>(units.size()), static_cast<int32_t>(entry.size())};
    std::memcpy(&keys[at], key, sizeof key);
    units.insert(units.end(), entry.begin(), entry.end());
  }
}

}  // namespace demodata
