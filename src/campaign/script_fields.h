// What the campaign script's header and the position compiler read alike: keywords with their
// colon, comma-separated fields, numbers at the start of a field, armies by slot or name, unit
// types by number or name, realm names and the "E:" offers of a shop group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCampaign;
struct ShopEntry;
struct Troop;

// The longest script line the campaign readers take (the buffer holds one more byte).
constexpr int kScriptLineLength = 255;
constexpr int kUnitTypeCount = 600;

// The text after the keyword when the line begins with it (letters compared without regard to
// case; a keyword that ends in a colon matches only with it), else null.
const char* keyword_argument(const char* line, const char* keyword);
// The fields between commas, blanks around each removed. An empty argument gives no field.
std::vector<std::string> split_fields(const char* argument);
// Whether the field starts with a digit (after blanks and an optional sign).
bool is_number_field(const std::string& field);
// The decimal number at the start of the field: blanks, an optional sign and the leading digits;
// 0 without digits. Held to the 32-bit range.
int32_t field_number(const std::string& field);
// Copies at most size - 1 characters and terminates.
void copy_text(char* dest, size_t size, const std::string& text);

// An army field: a number is that slot (whatever its range); a name the first slot whose army is
// called so (without regard to case); -1 when no army has that name.
int army_slot_of(const CCampaign& c, const std::string& field);

// The unit type's name (at most 79 characters); false when the type cannot be read.
bool unit_type_name(int type, std::string* name, const Troop** troop = nullptr);
// The first unit type 0..599 whose name equals `name` without regard to case; -1 when none.
int find_unit_type_by_name(const char* name);
// The first unit type 0..599 whose name begins with `text` without regard to case; -1 when none.
int find_unit_type_by_prefix(const char* text);

// "IMPERIUM" 1, "ORKS" 4, "ZWERGE" 3, "AMAZONEN" 11 (any case); 0 for any other name.
int realm_code(const std::string& name);

// An "E:" line's argument: unit type (number or exact name)[, price[, name]]. The price is 100
// when missing; 0 makes a standing offer at minus the unit's value. False for an offer whose text
// stays empty (an unknown type without a name).
bool parse_shop_offer(const char* argument, ShopEntry* entry);
