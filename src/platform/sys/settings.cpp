// The settings file, $GH2_HOME/registry.ini, one value per line under its key:
//
//   [SOFTWARE\Velmora Software GmbH\Grimhold 2]
//   GH2_VOL_MUS=dword:00000050
//   GH2_GRF=sz:"c:\\Grimhold\\grf"
//   KGR0=hex:01,00,ff
//   Other=hex(7):41,00
//
// Key paths and value names escape '%', brackets (keys), '=' (names), control bytes, bytes above
// 0x7F and spaces at either end as %XX. A string holds the stored bytes before the terminating zero;
// its text is UTF-8 for the code page's characters, with \\ \" \n \r \t and \xHH for the rest. A
// string not stored with a terminating zero, and a DWORD not 4 bytes long, are written as
// hex(type). A line that cannot be read is skipped.
#include "platform/sys/settings.h"
#include "platform/sys/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"

namespace fs = std::filesystem;

namespace plat::settings {
namespace {

// One stored value in raw form: data holds the exact bytes, including a string's terminating zero.
// The type is a plain number, so types without a text form of their own survive a round trip
// through hex(type).
struct Value {
  std::string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

// The path is kept whole and unescaped, in the spelling first met; there is no tree of parent and
// child keys. Values keep the order in which they were added, which is also their order in the
// file.
struct Key {
  std::string path;
  std::vector<Value> values;
};

// What the cached copy was read from; a change of any field means another program (or test) wrote.
struct Stamp {
  // The path is part of the stamp, so pointing the home at another folder also makes the cached
  // copy stale.
  std::string file;
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const Stamp&) const = default;
};

// Guards the three variables below. It is not recursive: the public functions built on others,
// such as read_string and write_dword, must leave the locking to the function they call.
std::mutex g_mutex;
bool g_loaded = false;
Stamp g_stamp;
std::vector<Key> g_keys;

// Code page 1252 case folding, so key paths and names match as the registry matches them.
unsigned char fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Capitals 0xC0 to 0xDE lie 32 below their small letters, but 0xD7 is the multiplication sign
  // and has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  // These three accented or joined capitals lie only 16 below their small letters, for example
  // 0x8A and 0x9A. The small form of 0x9F is 0xFF, far from it, so it gets a line of its own.
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

fs::path store_path() { return gh2_home() / "registry.ini"; }

// A missing file leaves exists false and the other numbers zero, which is a valid stamp too: an
// absent file is cached as an empty store until one appears.
Stamp stamp_of(const fs::path& file) {
  Stamp s;
  s.file = file.string();
  struct stat st;
  if (::stat(file.c_str(), &st) == 0) {
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return s;
}

const char kHex[] = "0123456789abcdef";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_hex_byte(std::string& out, unsigned char b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// --- Escaping -------------------------------------------------------------------------------

std::string escape_ident(std::string_view s, std::string_view special) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    bool edgeSpace = (b == ' ' || b == '\t') && (i == 0 || i + 1 == s.size());
    // A leading ';' would make parse_file take the line for a comment, and a leading '[' for a key
    // header.
    bool lead = i == 0 && (b == ';' || b == '#' || b == '[');
    if (b < 0x20 || b >= 0x7F || b == '%' || edgeSpace || lead ||
        special.find(static_cast<char>(b)) != std::string_view::npos) {
      out += '%';
      append_hex_byte(out, b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

bool unescape_ident(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be present: "%4" at the end fails, and the caller then drops the whole
    // line.
    if (i + 2 >= s.size()) return false;
    int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Code page 1252 assigns no character to these five bytes, so they are written as \xHH and not
// converted to UTF-8.
bool is_undefined_1252(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Works byte by byte, which is enough because each character of the code page is one byte. The
// caller leaves out the terminating zero; a zero further in is written as \x00 and so is kept.
std::string escape_string(const uint8_t* p, size_t n) {
  std::string out = "\"";
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = p[i];
    switch (b) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (b < 0x20 || b == 0x7F || is_undefined_1252(b)) {
      out += "\\x";
      append_hex_byte(out, b);
    } else if (b >= 0x80) {
      out += cp1252_to_utf8(std::string_view(reinterpret_cast<const char*>(p + i), 1));
    } else {
      out += static_cast<char>(b);
    }
  }
  out += '"';
  return out;
}

// The reverse of escape_string, without the terminating zero, which parse_value adds. Plain text
// gathers in run so that a UTF-8 character of several bytes is converted whole.
bool unescape_string(std::string_view s, std::vector<uint8_t>& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  s = s.substr(1, s.size() - 2);
  out.clear();
  std::string run;  // unescaped UTF-8 text not yet converted
  auto flush = [&] {
    std::string cp = utf8_to_cp1252(run);
    out.insert(out.end(), cp.begin(), cp.end());
    run.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // A quote inside the text must be escaped; a bare one makes the value unreadable.
    if (c == '"') return false;
    if (c != '\\') {
      run += c;
      continue;
    }
    // The text before the escape goes out first to keep the order. The escaped byte then goes
    // straight to out, so that \x81 stays the byte 0x81 and is not read as UTF-8.
    flush();
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': out.push_back('\\'); break;
      case '"': out.push_back('"'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'x': {
        if (i + 2 >= s.size()) return false;
        int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  flush();
  return true;
}

// --- One line each way -----------------------------------------------------------------------

std::string format_value(const Value& v) {
  std::string out = escape_ident(v.name, "=") + "=";
  const auto type = static_cast<ValueType>(v.type);
  // Only exactly 4 bytes fit this form: 50 00 00 00 becomes dword:00000050. Other lengths fall
  // through to hex(type), which keeps every byte.
  if (type == ValueType::Dword && v.data.size() == 4) {
    // Stored little-endian, as the registry keeps it.
    const uint32_t d = read_le32(v.data.data());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", d);
    return out + "dword:" + buf;
  }
  // Only the last zero is dropped here and parse_value puts it back, so a string of just that zero
  // is written as sz:"". Data without a final zero takes the hex form, as otherwise reading would
  // add a byte.
  if (type == ValueType::String && !v.data.empty() && v.data.back() == 0) {
    return out + "sz:" + escape_string(v.data.data(), v.data.size() - 1);
  }
  if (type == ValueType::Binary) {
    out += "hex:";
  } else {
    out += "hex(" + std::to_string(v.type) + "):";
  }
  for (size_t i = 0; i < v.data.size(); ++i) {
    if (i) out += ',';
    append_hex_byte(out, v.data[i]);
  }
  return out;
}

// Also removes a carriage return at the end, which matters for lines and for the parts cut from
// them.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool parse_hex_bytes(std::string_view s, std::vector<uint8_t>& out) {
  out.clear();
  s = trim(s);
  // Nothing after the colon is a valid value of no bytes, as format_value writes for empty data.
  if (s.empty()) return true;
  for (size_t i = 0;;) {
    // Also refuses a comma at the end: after "01," no two digits are left.
    if (i + 2 > s.size()) return false;
    int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    i += 2;
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
  }
}

bool parse_value(std::string_view line, Value& v) {
  // The first '=' is the separator, because escape_ident hides any in the name; later ones belong
  // to the value.
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  // An empty name is the key's default value.
  if (!unescape_ident(trim(line.substr(0, eq)), v.name)) return false;
  std::string_view rest = trim(line.substr(eq + 1));
  if (rest.substr(0, 6) == "dword:") {
    std::string_view digits = rest.substr(6);
    // Fewer than eight digits are accepted as well: dword:50 gives the bytes 50 00 00 00. More
    // than eight would not fit in 32 bits.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t d = 0;
    for (char c : digits) {
      int h = hex_digit(c);
      if (h < 0) return false;
      d = d << 4 | static_cast<uint32_t>(h);
    }
    v.type = static_cast<uint32_t>(ValueType::Dword);
    v.data = {static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8), static_cast<uint8_t>(d >> 16),
              static_cast<uint8_t>(d >> 24)};
    return true;
  }
  if (rest.substr(0, 3) == "sz:") {
    if (!unescape_string(rest.substr(3), v.data)) return false;
    v.data.push_back(0);
    v.type = static_cast<uint32_t>(ValueType::String);
    return true;
  }
  if (rest.substr(0, 4) == "hex:") {
    v.type = static_cast<uint32_t>(ValueType::Binary);
    return parse_hex_bytes(rest.substr(4), v.data);
  }
  if (rest.substr(0, 4) == "hex(") {
    size_t close = rest.find("):");
    // Needs one to ten digits between the brackets, since "hex(" takes four characters and close
    // may be 14 at most. Ten digits cannot overflow the 64-bit t, so the range test after the loop
    // is reliable.
    if (close == std::string_view::npos || close == 4 || close > 14) return false;
    uint64_t t = 0;
    for (char c : rest.substr(4, close - 4)) {
      if (c < '0' || c > '9') return false;
      t = t * 10 + static_cast<uint64_t>(c - '0');
    }
    if (t > 0xFFFFFFFFu) return false;
    v.type = static_cast<uint32_t>(t);
    return parse_hex_bytes(rest.substr(close + 2), v.data);
  }
  return false;
}

// --- The store -------------------------------------------------------------------------------

Key* find_key(std::string_view path) {
  for (Key& k : g_keys)
    if (equal_nocase(k.path, path)) return &k;
  return nullptr;
}

Value* find_value(Key& key, std::string_view name) {
  for (Value& v : key.values)
    if (equal_nocase(v.name, name)) return &v;
  return nullptr;
}

void parse_file(std::string_view text) {
  g_keys.clear();
  std::vector<std::string> lines;
  split_text_lines(text, lines);
  Key* current = nullptr;
  for (const std::string& raw : lines) {
    std::string_view line = trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Cleared first, so after an unreadable header the values below it are skipped and do not
      // land in the key before.
      current = nullptr;
      std::string path;
      // A lone "[" is refused by the first test, before size() - 2 could wrap around.
      if (line.back() != ']' || !unescape_ident(line.substr(1, line.size() - 2), path)) continue;
      // A header met again continues the key it names, so its values are merged.
      current = find_key(path);
      if (!current) {
        g_keys.push_back({path, {}});
        current = &g_keys.back();
      }
      continue;
    }
    Value v;
    if (!current || !parse_value(line, v)) continue;  // unreadable: skipped
    // For a name given twice in one key the later line wins but keeps the earlier one's place.
    if (Value* old = find_value(*current, v.name))
      *old = std::move(v);
    else
      current->values.push_back(std::move(v));
  }
}

// Brings the cached copy up to date with the file. Caller holds g_mutex.
void refresh() {
  fs::path file = store_path();
  // Taken before the file is read: if another program replaces the file in between, the stored
  // stamp is the older one and the next call reads again.
  Stamp now = stamp_of(file);
  if (g_loaded && now == g_stamp) return;
  g_keys.clear();
  std::vector<uint8_t> bytes;
  if (now.exists && read_file(file.string(), bytes))
    parse_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  g_stamp = now;
  g_loaded = true;
}

std::string serialize() {
  std::string out = "; Settings of gh2 and GrimEd.\n";
  for (const Key& k : g_keys) {
    // A key without values leaves no trace in the file. As the text is built from g_keys alone,
    // comments and unreadable lines in the old file do not outlive a save.
    if (k.values.empty()) continue;
    out += "\n[" + escape_ident(k.path, "[]") + "]\n";
    for (const Value& v : k.values) out += format_value(v) + "\n";
  }
  return out;
}

bool write_all(int fd, const std::string& s) {
  const char* p = s.data();
  size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A signal may interrupt the write before any byte is out; it is then tried again. A short
    // write goes on from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes the whole store next to the file and renames it over the file. Caller holds g_mutex.
bool save() {
  fs::path file = store_path();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The temporary file shares the folder of the real one, so rename stays on one file system and
  // readers find either the old or the new file, never half of one.
  std::string tmpl = file.string() + ".tmp.XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    set_last_error_from_errno(errno);
    // The change already made to g_keys was not stored, so the next refresh must drop it and read
    // the file again.
    g_loaded = false;
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = write_all(fd, serialize()) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmpl.c_str(), file.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmpl.c_str());
    set_last_error_from_errno(err ? err : EIO);
    g_loaded = false;  // the file still holds the old state
    return false;
  }
  // Syncing the folder makes the rename itself durable. A failure here is ignored, since the new
  // file is already in place.
  int dfd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Stamps the file just written, so that this save does not cause a reload.
  g_stamp = stamp_of(file);
  return true;
}

// The stored value under key and name, after rereading a changed file; null (and the last error
// set) when there is none. The caller holds g_mutex.
const Value* lookup(std::string_view key, std::string_view name) {
  refresh();
  Key* k = find_key(key);
  const Value* v = k ? find_value(*k, name) : nullptr;
  if (!v) SetLastError(ERROR_FILE_NOT_FOUND);
  return v;
}

}  // namespace

bool read_value(std::string_view key, std::string_view name, void* buf, uint32_t* size, ValueType* type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Value* v = lookup(key, name);
  if (!v) return false;
  const auto len = static_cast<uint32_t>(v->data.size());
  if (type) *type = static_cast<ValueType>(v->type);
  // Without a size no data can be handed over: the call succeeds only as a test for existence,
  // with buf null too.
  if (!size) return buf == nullptr;
  // A buffer that is too small stays untouched and size receives the length needed. With buf null
  // the call succeeds and just reports that length.
  if (buf && *size < len) {
    *size = len;
    SetLastError(ERROR_MORE_DATA);
    return false;
  }
  if (buf && len) std::memcpy(buf, v->data.data(), len);
  *size = len;
  return true;
}

bool read_dword(std::string_view key, std::string_view name, uint32_t& value) {
  uint8_t bytes[4];
  // Starts from the caller's value, so stored data shorter than 4 bytes replaces only the low
  // ones: 0x11223344 with one stored byte FF gives 0x112233FF. The type is not checked; longer
  // data fails with ERROR_MORE_DATA.
  write_le32(bytes, value);
  uint32_t size = 4;
  if (!read_value(key, name, bytes, &size)) return false;
  value = read_le32(bytes);
  return true;
}

bool read_string(std::string_view key, std::string_view name, std::string& value) {
  std::vector<uint8_t> bytes;
  if (!read_binary(key, name, bytes)) return false;
  // Stops at the first zero, or at the end when the data holds none. The type is not checked here
  // either.
  size_t len = 0;
  while (len < bytes.size() && bytes[len] != 0) ++len;
  value.assign(reinterpret_cast<const char*>(bytes.data()), len);
  return true;
}

bool read_binary(std::string_view key, std::string_view name, std::vector<uint8_t>& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Value* v = lookup(key, name);
  if (!v) return false;
  value = v->data;
  return true;
}

bool write_value(std::string_view key, std::string_view name, ValueType type, const void* data, uint32_t size) {
  if (size > 0 && !data) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Picks up changes by other programs first, because save writes the whole store and would
  // otherwise undo them.
  refresh();
  Key* k = find_key(key);
  if (!k) {
    g_keys.push_back({std::string(key), {}});
    k = &g_keys.back();
  }
  Value* v = find_value(*k, name);
  if (!v) {
    k->values.push_back({std::string(name), 0, {}});
    v = &k->values.back();
  }
  // An existing value takes the new type and data but keeps its old spelling and place.
  v->type = static_cast<uint32_t>(type);
  const auto* p = static_cast<const uint8_t*>(data);
  v->data.assign(p, p + size);
  return save();
}

bool write_dword(std::string_view key, std::string_view name, uint32_t value) {
  uint8_t bytes[4];
  write_le32(bytes, value);
  return write_value(key, name, ValueType::Dword, bytes, 4);
}

bool write_string(std::string_view key, std::string_view name, std::string_view value) {
  std::string bytes(value);
  bytes += '\0';
  return write_value(key, name, ValueType::String, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool write_binary(std::string_view key, std::string_view name, const void* data, uint32_t size) {
  return write_value(key, name, ValueType::Binary, data, size);
}

bool delete_value(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  refresh();
  Key* k = find_key(key);
  if (k) {
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
      if (equal_nocase(it->name, name)) {
        k->values.erase(it);
        // Returns at once, as erase has made the iterator invalid. The key stays in memory even
        // when this was its last value.
        return save();
      }
    }
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return false;
}

void reset_cache() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Forces the next access to read the file, even if its stamp has not changed; the file itself is
  // left alone.
  g_loaded = false;
  g_keys.clear();
  g_stamp = Stamp{};
}

}  // namespace plat::settings
