// Operand readers of the animation script language. Operands are separated by ','; numbers are
// decimal integers or decimal fractions: leading blanks are skipped, reading stops at the first
// character that does not belong to the number, and a missing number reads as 0. Integers saturate
// at the 32-bit range; fractions that overflow become infinite, and every conversion of a fraction
// to an integer saturates, so no operand makes an out-of-range conversion.
#pragma once

#include <cstdint>

int32_t anim_int(const char* text);
float anim_float(const char* text);
// The text after the n-th ',' (n >= 1), or null when the text has fewer commas.
const char* anim_after_comma(const char* text, int n);
// value × 1000, truncated toward zero and saturated (NaN reads as 0).
int32_t anim_thousandths(float value);

// The size of a path buffer that locate_data_file rewrites.
constexpr int kAnimPathSize = 256;
// Copies `length` characters of a file operand into `out` (kAnimPathSize bytes) without its
// leading and trailing blanks. False when the operand does not fit a file name (194 characters).
bool anim_file_operand(const char* text, int length, char* out);
// The same for the whole rest of the text.
bool anim_file_operand(const char* text, char* out);
// Locates the file in place (locate_data_file); false when it is not found or its located path
// does not fit a file name.
bool anim_locate(char* path);
