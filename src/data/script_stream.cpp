/*
 * Opens a script from a loose file or, when none exists, from a program resource, and serves it as
 * raw bytes or as prepared lines. ReadLine draws a raw line, lets CleanLine normalise it, follows
 * JUMP: and the two loop commands by moving the read position, and then replaces loop counters and
 * expands ranges. The loops live in two globals shared by all streams, and Open resets them, so
 * only one script with loops can be read at a time. Position counts bytes for both sources, so
 * loop starts can be passed to Seek.
 */
#include "data/script_stream.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error_report.h"
#include "base/globals.h"
#include "data/join_path.h"
#include "platform/sound/sound.h"
#include "platform/sys/paths.h"
#include "platform/sys/resources.h"

// LOOP: drives scriptLoop, whose counter replaces '*'; LOOP2: drives scriptLoop2, whose counter
// replaces '#'. A negative start means that the loop is closed.
ScriptLoop scriptLoop;
ScriptLoop scriptLoop2;

namespace {

constexpr int kSubstituteLimit = 101;  // characters of a line that take part in substitution
constexpr int kJumpLineLimit = 100;

bool programFolderKnown = false;
char programFolder[PATH_BUFFER_SIZE];

// Keeps music streaming while scripts load.
void service_sound() { plat::AIL_serve(); }

bool starts_with_ci(const char* s, const char* prefix) { return strncasecmp(s, prefix, std::strlen(prefix)) == 0; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of digits from s, saturating one past kScriptNumberMax; *end after the last
// digit. 0 when no digit.
int64_t read_number(const char* s, const char** end) {
  int64_t v = 0;
  while (is_digit(*s)) {
    // Holding the value at 1000000000 lets callers see that a number was too large, while the
    // multiplication by 10 stays far inside 64 bits.
    v = std::min<int64_t>(v * 10 + (*s - '0'), kScriptNumberMax + 1);
    ++s;
  }
  *end = s;
  return v;
}

void report_script_fault(const char* what) { report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, what); }

// The folder of the program: the full path of "gh2.exe" in the current folder, cut after its last
// separator, or after the separator of a "Debug" folder in it.
void work_out_program_folder() {
  if (programFolderKnown) return;
  // Worked out once and then kept until reset_script_folder, so a later change of the current
  // folder has no effect.
  programFolderKnown = true;
  std::string path = plat::full_path("gh2.exe");
  const size_t last = path.find_last_of("\\/");
  path = last == std::string::npos ? std::string() : path.substr(0, last + 1);
  for (const char* debug : {"\\Debug", "\\DEBUG", "\\debug", "/Debug", "/DEBUG", "/debug"}) {
    const size_t at = path.find(debug);
    if (at != std::string::npos) {
      // Keeps the separator: "C:\game\Debug\" becomes "C:\game\".
      path.resize(at + 1);
      break;
    }
  }
  std::strncpy(programFolder, path.c_str(), sizeof programFolder - 1);
  // strncpy writes no terminator when the path fills the buffer, so the last byte is set here.
  programFolder[sizeof programFolder - 1] = 0;
}

// Reads "LOOP:first-last-step-width", where step and width may be left out. "LOOP:1-10-2-3" runs
// with 1, 3, 5, 7, 9 and prints 001, 003 and so on. Blanks are not skipped: one before a number or
// its '-' ends the reading there, and without both first and last no loop opens.
void open_loop(ScriptLoop& loop, const char* header, int32_t position) {
  const char* colon = std::strchr(header, ':');
  if (!colon) return;
  const char* p = colon + 1;
  const int64_t a = read_number(p, &p);
  if (*p != '-') return;
  const int64_t b = read_number(p + 1, &p);
  int64_t numbers[2] = {1, 0};  // step, width
  for (int64_t& n : numbers) {
    if (*p != '-') break;
    n = read_number(p + 1, &p);
  }
  // Counter, end and step within kScriptNumberMax keep every step inside 32 bits.
  if (a > kScriptNumberMax || b > kScriptNumberMax || numbers[0] > kScriptNumberMax) {
    report_script_fault("Script loop: a number of the header passes 999999999; no loop opened");
    return;
  }
  loop.start = position;
  loop.passes = 0;
  loop.counter = static_cast<int32_t>(a);
  loop.end = static_cast<int32_t>(b);
  // A step of 0 would never reach the end: it counts as 1.
  loop.step = numbers[0] == 0 ? 1 : static_cast<int32_t>(numbers[0]);
  // The step in the header has no sign; a last number below the first makes the loop count down.
  if (loop.end < loop.counter) loop.step = -loop.step;
  loop.width = static_cast<int32_t>(numbers[1] > 20 ? 20 : numbers[1]);
  // Width 3 gives "%3.3d", which pads with leading zeros.
  std::snprintf(loop.format, sizeof loop.format, "%%%d.%dd", loop.width, loop.width);
  loop.lastPass = 0;
}

// One pass of the loop ends; the position to go back to, or -1 to read on after the end line. The
// pass counts for the other loop too while it is open, so loops inside loops stay bounded.
int32_t end_loop_pass(ScriptLoop& loop, ScriptLoop& other) {
  if (loop.start < 0) return -1;
  if (other.start >= 0 && other.passes < kMaxLoopPasses) ++other.passes;
  loop.counter += loop.step;
  // The pass just finished ran with the counter equal to the end, so the loop closes without
  // another look at the bounds.
  if (loop.lastPass) {
    loop.start = -1;
    loop.lastPass = 0;
    return -1;
  }
  // Catches steps that jump over the end: from 9 with step 2 the counter is 11, past 10. A loop
  // such as 5-5 also ends here, after its single pass.
  if ((loop.step > 0 && loop.counter > loop.end) || (loop.step < 0 && loop.counter < loop.end)) {
    loop.start = -1;
    return -1;
  }
  if (++loop.passes >= kMaxLoopPasses) {
    report_script_fault("Script loop: 10000 passes reached; the loop ends here");
    loop.start = -1;
    return -1;
  }
  // For 1-3 the third pass is marked here, when the counter becomes 3, and the next end line
  // closes the loop.
  if (loop.counter == loop.end) loop.lastPass = 1;
  return loop.start;
}

// Replaces each `mark` of the line by the loop's counter, or by counter op n for a following
// operator and number.
std::string substitute(const std::string& line, char mark, const ScriptLoop& loop) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != mark) {
      out += line[i];
      continue;
    }
    int64_t value = loop.counter;
    const char op = i + 1 < line.size() ? line[i + 1] : 0;
    if ((op == '+' || op == '-' || op == '*' || op == '/') && i + 2 < line.size() && is_digit(line[i + 2])) {
      const char* end = nullptr;
      const int64_t n = read_number(line.c_str() + i + 2, &end);
      switch (op) {
        case '+': value += n; break;
        case '-': value -= n; break;
        case '*': value *= n; break;
        default: value = n == 0 ? 0 : value / n; break;  // a zero divisor gives 0
      }
      // Stops on the last digit, because the loop's own ++i steps past it.
      i = static_cast<size_t>(end - line.c_str()) - 1;
    }
    // Width 0 prints the plain number and bypasses loop.format, since a precision of 0 would print
    // nothing for the value 0.
    char number[32];
    if (loop.width == 0)
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value));
    else
      std::snprintf(number, sizeof number, loop.format, static_cast<int>(value));
    out += number;
  }
  return out;
}

// Expands every "a~n" into a,a+1,...,a+n-1; the result is cut at `limit` characters.
void expand_ranges(std::string& line, size_t limit) {
  // The number behind the tilde is a count and not the last value: "5~3" becomes "5,6,7". Each
  // round removes one tilde and adds only digits and commas, so the search comes to an end.
  for (size_t tilde = line.find('~'); tilde != std::string::npos; tilde = line.find('~')) {
    size_t first = tilde;
    while (first > 0 && is_digit(line[first - 1])) --first;
    const char* dummy = nullptr;
    // Without digits before the tilde the list starts at 0; without digits behind it the count is
    // 0 and the range vanishes.
    const int64_t a = read_number(line.c_str() + first, &dummy);
    const char* after = nullptr;
    const int64_t n = read_number(line.c_str() + tilde + 1, &after);
    const size_t rest = static_cast<size_t>(after - line.c_str());
    std::string list;
    // The size test stops a huge count soon after the limit, before a list of up to a thousand
    // million numbers is built.
    for (int64_t k = 0; k < n && list.size() <= limit; ++k) {
      if (k) list += ',';
      list += std::to_string(a + k);
    }
    line = line.substr(0, first) + list + line.substr(rest);
    if (line.size() > limit) line.resize(limit);
  }
}

}  // namespace

void reset_script_loops() {
  scriptLoop = ScriptLoop{};
  scriptLoop2 = ScriptLoop{};
}

void reset_script_folder() {
  programFolderKnown = false;
  programFolder[0] = 0;
}

CScriptStream::~CScriptStream() { Close(); }

void CScriptStream::clear() {
  // Only forgets the file and the resource data. Close must close the file first, and resource
  // data is not freed.
  file = nullptr;
  resourceData = nullptr;
  kind = SCRIPT_CLOSED;
  size = 0;
  position = 0;
}

bool CScriptStream::Open(const char* name) {
  Close();  // an open stream's file would otherwise be lost
  if (!name) return false;
  // A loop left open by the last script must not rewrite the lines of this one.
  reset_script_loops();
  plat::AIL_set_preference(42, 64);
  service_sound();
  work_out_program_folder();

  std::string candidates[5];
  candidates[0] = join_path("resource", name);
  candidates[1] = join_path("Scripts", name);
  candidates[2] = join_path(std::string(join_path(programFolder, "resource")).c_str(), name);
  candidates[3] = join_path(std::string(join_path(programFolder, "Scripts")).c_str(), name);
  candidates[4] = name;
  // The first candidate that exists decides: if it cannot be opened or measured, Open fails and
  // tries neither the later folders nor the resource. Files in the current folder's "resource"
  // therefore win over all others.
  for (const std::string& path : candidates) {
    if (!plat::file_exists(path)) continue;
    const std::string host = plat::host_path(path).string();
    // Binary mode keeps file offsets equal to the bytes read, which position and the seeks depend
    // on.
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) return false;
    if (std::fseek(f, 0, SEEK_END) != 0) {
      std::fclose(f);
      return false;
    }
    const long length = std::ftell(f);
    std::rewind(f);
    // Size and position are 32-bit, so a longer file is refused.
    if (length < 0 || length > INT32_MAX) {
      std::fclose(f);
      return false;
    }
    file = f;
    size = static_cast<int32_t>(length);
    position = 0;
    kind = SCRIPT_FILE;
    return true;
  }
  return OpenResource(name);
}

bool CScriptStream::OpenResource(const char* name) {
  plat::Resource res;
  if (!name || !plat::find_resource("MY", name, res) || !res.data || res.size > INT32_MAX) return false;
  resourceData = res.data;
  size = static_cast<int32_t>(res.size);
  position = 0;
  kind = SCRIPT_RESOURCE;
  return true;
}

const uint8_t* CScriptStream::GetResourceData(int32_t* outSize) const {
  // Only a resource with at least one byte has data to hand out; for a file stream the result is
  // null and the size 0.
  const bool ok = kind == SCRIPT_RESOURCE && size >= 1;
  if (outSize) *outSize = ok ? size : 0;
  return ok ? resourceData : nullptr;
}

bool CScriptStream::Close() {
  if (kind == SCRIPT_CLOSED) return false;
  if (file) std::fclose(file);
  clear();
  return true;
}

int32_t CScriptStream::Tell() const { return kind == SCRIPT_CLOSED ? 0 : position; }

int32_t CScriptStream::Seek(int32_t to) {
  if (kind == SCRIPT_RESOURCE) {
    // A resource position is held between 0 and the last byte. For a file, a negative or failed
    // seek leaves the position unchanged.
    if (to > size - 1) to = size - 1;
    if (to < 0) to = 0;
    position = to;
    return position;
  }
  if (kind == SCRIPT_FILE) {
    if (to < 0 || std::fseek(file, to, SEEK_SET) != 0) return position;
    position = to;
    return position;
  }
  return 0;
}

int32_t CScriptStream::Read(void* buffer, int32_t n) {
  if (!buffer || n <= 0) return 0;
  if (kind == SCRIPT_FILE) {
    service_sound();
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(n), file);
    // Position must follow each read, because Tell and put_back use it instead of asking the file.
    position += static_cast<int32_t>(got);
    return static_cast<int32_t>(got);
  }
  if (kind == SCRIPT_RESOURCE) {
    const int32_t left = size - position;
    const int32_t count = n < left ? n : left;
    if (count <= 0) return 0;
    std::memcpy(buffer, resourceData + position, static_cast<size_t>(count));
    position += count;
    return count;
  }
  return 0;
}

// Gives 0 to 255, or -1 at the end or on a closed stream, so byte 255 is not taken for the end.
int CScriptStream::next_byte() {
  if (kind == SCRIPT_FILE) {
    service_sound();
    const int c = std::fgetc(file);
    if (c == EOF) return -1;
    ++position;
    return c;
  }
  if (kind == SCRIPT_RESOURCE && position < size) return resourceData[position++];
  return -1;
}

void CScriptStream::put_back() {
  if (position <= 0) return;
  --position;
  if (kind == SCRIPT_FILE) std::fseek(file, position, SEEK_SET);
}

// A line takes its whole closing run of bytes below 32 with it, so "A\r\n\r\nB" gives "A\r\n\r\n"
// and then "B", and blank lines vanish. A tab ends a line too. Text longer than n comes in pieces.
// The buffer needs n + 1 bytes for the terminator; with positive n, a result of 0 means that
// nothing was left.
int32_t CScriptStream::ReadRawLine(char* buffer, int32_t n) {
  if (!buffer) return 0;
  int32_t length = 0;
  bool inControlRun = false;
  while (length < n) {
    const int c = next_byte();
    if (c < 0) break;
    if (c < 32) {
      inControlRun = true;
    } else if (inControlRun) {
      put_back();  // begins the next line
      break;
    }
    buffer[length++] = static_cast<char>(c);
  }
  if (n >= 0) buffer[length] = 0;
  return length;
}

// Works on a copy and writes back at most bufferSize - 1 characters and a NUL. Outside quotes
// letters become capitals and control bytes are dropped: foo "Bar" // x becomes FOO Bar with one
// blank at the end, since trailing blanks are removed before the comment is cut.
int32_t CScriptStream::CleanLine(char* buffer, int32_t bufferSize) {
  if (!buffer || bufferSize <= 0) return 0;
  const size_t limit = static_cast<size_t>(bufferSize - 1);
  std::string src(buffer, strnlen(buffer, limit));

  // 1, 2: leading blanks, then trailing blanks and bytes 8..13 (never the first character).
  const size_t lead = src.find_first_not_of(' ');
  src.erase(0, lead == std::string::npos ? src.size() : lead);
  while (src.size() > 1) {
    const unsigned char last = static_cast<unsigned char>(src.back());
    if (last != ' ' && (last < 8 || last > 13)) break;
    src.pop_back();
  }

  // 3: the walk.
  std::string out;
  bool verbatim = false;
  size_t insertedEnd = 0;  // the inserted save folder is not expanded again
  for (size_t r = 0; r < src.size() && out.size() < limit;) {
    const char c = src[r];
    // A backslash before a quote or '#' takes away its switching effect; the backslash itself
    // stays in the text.
    const bool escaped = r > 0 && src[r - 1] == '\\';
    if (c == '(' && r >= insertedEnd && strncasecmp(src.c_str() + r, "($SAVE)", 7) == 0) {
      const size_t folderLen = strnlen(saveDir, sizeof saveDir);
      src.replace(r, 7, saveDir, folderLen);
      if (src.size() > limit) src.resize(limit);  // a line that grows too long is cut
      insertedEnd = r + folderLen;
      // The position stays put, so the inserted folder passes through the same rules for quotes
      // and capitals as the rest of the line.
      continue;
    }
    if (c == '"' && !escaped) {
      verbatim = !verbatim;
      ++r;
      continue;
    }
    // A "##" pair switches verbatim text on and off as a quote does, but stays in the output.
    if (c == '#' && !escaped && r + 1 < src.size() && src[r + 1] == '#') {
      out += '#';
      verbatim = !verbatim;
      if (out.size() < limit) out += '#';
      r += 2;
      continue;
    }
    // Tested before the verbatim state, so "//" cuts the line inside quotes as well.
    if (c == '/' && r + 1 < src.size() && src[r + 1] == '/') break;
    const unsigned char u = static_cast<unsigned char>(c);
    if (verbatim) {
      out += c;
    } else if (u < 1 || u > 31) {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    ++r;
  }
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = 0;
  return static_cast<int32_t>(out.size());
}

// The buffer must hold n + 1 bytes. A line that is empty after cleaning still returns true; false
// means bad arguments or the end of the script.
bool CScriptStream::ReadLine(char* buffer, int32_t n) {
  if (!buffer || n <= 0) return false;
  for (;;) {
    if (ReadRawLine(buffer, n) == 0) return false;
    CleanLine(buffer, n + 1);
    if (!starts_with_ci(buffer, "JUMP:")) break;
    // Skip to the line that begins with the label, and past it.
    const std::string label(buffer + 5);
    char raw[kJumpLineLimit + 1];
    // The search runs forward only and compares raw lines, so a label with blanks before it is not
    // found. If no line matches, the script is read to its end and ReadLine returns false.
    while (ReadRawLine(raw, kJumpLineLimit) != 0) {
      if (strncasecmp(raw, label.c_str(), label.size()) == 0) break;
    }
  }

  if (starts_with_ci(buffer, "LOOP2:")) {
    // Tell already points behind the header, so going back repeats the body and not the header.
    // While the loop is open, a further header of its kind is ignored.
    if (scriptLoop2.start < 0) open_loop(scriptLoop2, buffer, Tell());
  } else if (starts_with_ci(buffer, "LOOP:")) {
    if (scriptLoop.start < 0) open_loop(scriptLoop, buffer, Tell());
  } else if (starts_with_ci(buffer, "LOOP2END")) {
    const int32_t back = end_loop_pass(scriptLoop2, scriptLoop);
    // The end line itself is still returned to the caller; the jump takes effect with the next
    // read.
    if (back >= 0) Seek(back);
  } else if (starts_with_ci(buffer, "LOOP_END")) {
    const int32_t back = end_loop_pass(scriptLoop, scriptLoop2);
    if (back >= 0) Seek(back);
  }

  std::string line(buffer);
  if (!line.empty() && (scriptLoop2.start >= 0 || scriptLoop.start >= 0)) {
    // While a loop is open, the part of a line beyond 101 characters is lost, not just left
    // without substitution.
    if (line.size() > kSubstituteLimit) line.resize(kSubstituteLimit);
    // '#' goes first, so with both loops open "#*3" multiplies the LOOP2 counter by 3, and that
    // '*' is used up before the other loop's turn.
    if (scriptLoop2.start >= 0) line = substitute(line, '#', scriptLoop2);
    if (scriptLoop.start >= 0) line = substitute(line, '*', scriptLoop);
  }
  const size_t limit = static_cast<size_t>(n);
  // Counters can make the line longer than the caller's buffer, so it is cut to n before the
  // ranges are expanded under the same limit.
  if (line.size() > limit) line.resize(limit);
  expand_ranges(line, limit);
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = 0;
  return true;
}
