// Reading the event language: lines of the text, keyword matching and operand numbers. Text is in
// the Latin-1 bytes of the level texts; keywords match without regard to case (Latin-1 letters
// included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The event text being read, line by line.
struct EventTextReader {
  std::string_view text;
  size_t pos = 0;
};

// Reads the next line into `line` without its characters 1..31 (line ends, tabs); spaces and
// characters with the high bit set stay. Returns the remaining length: 0 at the end of the text and
// for a line that is empty after the removal.
int read_event_line(EventTextReader& in, std::string& line);

// 0 when the line begins (without regard to case) with the keyword up to and including the
// keyword's last colon; 1 otherwise, and always 1 for a keyword without a colon.
int match_keyword_to_colon(std::string_view line, const char* keyword);
// The text after the keyword when the line begins with all of it (without regard to case), else
// the text after the short form when one is given and begins the line, else nothing.
std::optional<std::string_view> match_keyword_or_short(std::string_view line, const char* keyword,
                                                       const char* shortForm);
bool starts_with_nocase(std::string_view text, std::string_view prefix);
bool equals_nocase(std::string_view a, std::string_view b);

// The decimal integer that the text begins with (after blanks, with an optional sign), 0 when there
// is none; values past the int32 range saturate.
int32_t event_number(std::string_view text);
// The text after the next comma; empty when there is no comma.
std::string_view after_comma(std::string_view text);

// 1 when the operand text begins with exactly n comma-separated integers (at most ten are counted),
// else shows "Fehler im Microcode:\nBefehl braucht %i Parameter!\nGefunden: %i" and returns 0.
int check_param_count(std::string_view operands, int n);
// Shows "Fehler im Microcode:" with the reason on the next line.
void microcode_error(const std::string& reason);
