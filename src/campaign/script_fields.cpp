/*
 * Turns pieces of script text into values. A line is first matched against its keyword, the rest
 * is split at commas, and the fields are then read as numbers or looked up as army, unit type or
 * realm names. parse_shop_offer combines these steps for one offer. The functions keep no state
 * between calls, and failed lookups are reported by -1, 0, null or false.
 */
#include "campaign/script_fields.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstring>

#include "campaign/campaign.h"
#include "data/match_keyword.h"
#include "data/unit_type.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  // For a field of nothing but blanks, a meets b and the result is empty.
  return s.substr(a, b - a);
}

const Troop* read_type(int type) { return read_unit_type(0, type, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE); }

constexpr int kDefaultOfferPrice = 100;

}  // namespace

const char* keyword_argument(const char* line, const char* keyword) {
  if (!match_keyword(line, keyword, 0)) return nullptr;
  return line + std::strlen(keyword);
}

std::vector<std::string> split_fields(const char* argument) {
  std::vector<std::string> fields;
  if (!argument || !*argument) return fields;
  const char* start = argument;
  // The terminator is treated like a comma, so the last field is stored before the loop ends.
  // Empty fields are kept: "5,,Orks" gives three, and "5," gives two.
  for (const char* p = argument;; ++p) {
    if (*p == ',' || *p == 0) {
      fields.push_back(trimmed(std::string(start, static_cast<size_t>(p - start))));
      if (*p == 0) break;
      start = p + 1;
    }
  }
  return fields;
}

bool is_number_field(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && blank(field[i])) ++i;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  // The cast is needed because isdigit is undefined for negative values, which letters such as
  // umlauts can have as plain char.
  return i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]));
}

int32_t field_number(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && blank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int64_t value = 0;
  // Digits stop being added once the value is past INT32_MAX, so the 64-bit sum cannot overflow:
  // "99999999999" stops at 9999999999 and is then cut to 2147483647.
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
    if (value <= INT32_MAX) value = value * 10 + (field[i] - '0');
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void copy_text(char* dest, size_t size, const std::string& text) {
  // With a size of 0, size - 1 would wrap around and there would be no room for the terminator.
  if (size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(dest, text.data(), n);
  dest[n] = 0;
}

int army_slot_of(const CCampaign& c, const std::string& field) {
  // Digits win over names, so an army whose name starts with one, such as "3. Garde", cannot be
  // found by name: the field means slot 3.
  if (is_number_field(field)) return field_number(field);
  for (int slot = 0; slot < kArmySlots; ++slot) {
    const CArmy* army = c.GetArmy(slot);
    if (army && strcasecmp(army->GetName(), field.c_str()) == 0) return slot;
  }
  return -1;
}

// On failure neither output is touched; callers rely on this and take an empty name or a null
// troop for an unknown type.
bool unit_type_name(int type, std::string* name, const Troop** troop) {
  const Troop* t = read_type(type);
  if (!t) return false;
  *name = std::string(t->name, strnlen(t->name, sizeof t->name - 1));
  if (troop) *troop = t;
  return true;
}

int find_unit_type_by_name(const char* name) {
  std::string typeName;
  for (int type = 0; type < kUnitTypeCount; ++type)
    if (unit_type_name(type, &typeName) && strcasecmp(typeName.c_str(), name) == 0) return type;
  return -1;
}

int find_unit_type_by_prefix(const char* text) {
  if (!text) return -1;
  // An empty text has length 0 and so matches the first type that can be read.
  const size_t n = std::strlen(text);
  std::string typeName;
  for (int type = 0; type < kUnitTypeCount; ++type)
    if (unit_type_name(type, &typeName) && strncasecmp(typeName.c_str(), text, n) == 0) return type;
  return -1;
}

int realm_code(const std::string& name) {
  static constexpr struct {
    const char* name;
    int code;
  } kRealms[] = {{"IMPERIUM", 1}, {"ORKS", 4}, {"ZWERGE", 3}, {"AMAZONEN", 11}};
  for (const auto& realm : kRealms)
    if (strcasecmp(name.c_str(), realm.name) == 0) return realm.code;
  return 0;
}

bool parse_shop_offer(const char* argument, ShopEntry* entry) {
  const std::vector<std::string> fields = split_fields(argument);
  *entry = ShopEntry{};
  if (fields.empty()) return false;
  // A missing price differs from an empty one: "5" costs the default 100, while "5,,Name" reads as
  // 0 and becomes a standing offer below.
  entry->price = fields.size() > 1 ? field_number(fields[1]) : kDefaultOfferPrice;
  std::string text;
  const Troop* type = nullptr;
  if (is_number_field(fields[0])) {
    entry->id = field_number(fields[0]);
    unit_type_name(entry->id, &text, &type);
  } else {
    entry->id = find_unit_type_by_name(fields[0].c_str());
    // The type's own spelling is dropped; the offer shows the name as the script wrote it.
    std::string ignored;
    if (entry->id >= 0 && unit_type_name(entry->id, &ignored, &type)) text = fields[0];
  }
  // A type worth 80 gets the price -80. The negative sign marks the standing offer: BuyUnit
  // removes an offer from its group only when its price is above 0.
  if (type && entry->price == 0) entry->price = -static_cast<int32_t>(type->value);
  if (fields.size() > 2) text = fields[2];
  copy_text(entry->text, sizeof entry->text, text);
  return entry->text[0] != 0;
}
