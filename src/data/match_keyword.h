// The keyword test of the script readers.
#pragma once

// When the line begins with the keyword (letters compared without regard to case): with a separator,
// the text after the separator's first occurrence in the line (null when the line has none); with
// separator 0, a non-null marker (the line itself). Null when the line does not begin with it.
const char* match_keyword(const char* line, const char* keyword, char separator);
