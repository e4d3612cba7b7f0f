/*
 * Splits event text into lines, compares keywords and reads operand numbers without needing a
 * terminated string. The lines come from a reader whose position moves forward with each call; the
 * other functions take views and return numbers or the rest of the text. The comparisons share one
 * case folding for Latin-1 bytes, and the number functions share one scanner, so blanks, signs and
 * saturation are treated alike in them.
 */
#include "editor/event_text.h"

#include <cstring>

#include "editor/editor_message.h"
#include "platform/sys/dialog.h"

namespace {

// Upper case of a Latin-1 byte: a..z and the accented letters 0xE0..0xFE (not the division sign).
unsigned char fold(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // In Latin-1 the accented capitals lie 32 below their small letters, so 0xE4 becomes 0xC4. 0xF7
  // is the division sign, and 0xFF has no capital in this set.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  return c;
}

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an integer at text[i] as the C scanners do (blanks, sign, digits); false when there is none.
bool scan_number(std::string_view text, size_t& i, int32_t& value) {
  while (i < text.size() && is_blank(text[i])) ++i;
  // From here a copy of the index is advanced, so a lone sign is not consumed when no digit
  // follows; blanks already skipped stay skipped.
  bool negative = false;
  size_t j = i;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
  if (j >= text.size() || !is_digit(text[j])) return false;
  int64_t v = 0;
  for (; j < text.size() && is_digit(text[j]); ++j) {
    v = v * 10 + (text[j] - '0');
    // Holding v at 2147483648 keeps long digit runs from overflowing the 64-bit value. Negated it
    // is exactly INT32_MIN; without a minus it is cut to INT32_MAX.
    if (v > INT32_MAX) v = int64_t{INT32_MAX} + 1;  // saturate; the sign decides below
  }
  v = negative ? -v : v;
  value = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  i = j;
  return true;
}

}  // namespace

int read_event_line(EventTextReader& in, std::string& line) {
  line.clear();
  const std::string_view t = in.text;
  while (in.pos < t.size() && t[in.pos] != '\n') {
    const auto c = static_cast<unsigned char>(t[in.pos++]);
    // The 0 byte is kept although other control characters are dropped, because the search below
    // needs it to find the end of the text.
    if (c == 0 || c >= 32) line.push_back(static_cast<char>(c));
  }
  if (in.pos < t.size()) ++in.pos;  // the line feed
  // A 0 byte ends the text as it ends a C string.
  const size_t zero = line.find('\0');
  if (zero != std::string::npos) {
    line.resize(zero);
    // Moving to the end makes later calls return 0 instead of reading what follows the 0 byte.
    in.pos = t.size();
  }
  return static_cast<int>(line.size());
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (fold(static_cast<unsigned char>(text[i])) != fold(static_cast<unsigned char>(prefix[i]))) return false;
  return true;
}

bool equals_nocase(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_with_nocase(a, b); }

int match_keyword_to_colon(std::string_view line, const char* keyword) {
  const char* colon = std::strrchr(keyword, ':');
  if (colon == nullptr) return 1;
  // The colon belongs to the compared part; whatever the keyword holds after it, such as a
  // parameter pattern, is ignored.
  return starts_with_nocase(line, std::string_view(keyword, static_cast<size_t>(colon - keyword) + 1)) ? 0 : 1;
}

std::optional<std::string_view> match_keyword_or_short(std::string_view line, const char* keyword,
                                                       const char* shortForm) {
  // The full keyword is tried first, so a short form that is a prefix of it cannot leave the
  // keyword's tail in the result.
  if (starts_with_nocase(line, keyword)) return line.substr(std::strlen(keyword));
  if (shortForm != nullptr && starts_with_nocase(line, shortForm)) return line.substr(std::strlen(shortForm));
  return std::nullopt;
}

int32_t event_number(std::string_view text) {
  size_t i = 0;
  int32_t value = 0;
  return scan_number(text, i, value) ? value : 0;
}

std::string_view after_comma(std::string_view text) {
  const size_t comma = text.find(',');
  return comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
}

int check_param_count(std::string_view operands, int n) {
  int found = 0;
  size_t i = 0;
  int32_t value = 0;
  while (found < 10 && scan_number(operands, i, value)) {
    ++found;
    // The comma must follow the digits directly: "5,7 x" counts 2, while "5 ,7" counts 1. After a
    // trailing comma the next scan fails and the count stays as it was.
    if (i >= operands.size() || operands[i] != ',') break;
    ++i;
  }
  if (found == n) return 1;
  microcode_error("Befehl braucht " + std::to_string(n) + " Parameter!\nGefunden: " + std::to_string(found));
  return 0;
}

void microcode_error(const std::string& reason) { editor_message("Fehler im Microcode:\n" + reason, plat::MB_OK); }
