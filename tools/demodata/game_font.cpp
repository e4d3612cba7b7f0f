/*
 * Turns an installed TrueType font into the demo data set's font by editing its table directory
 * rather than its outlines. The bytes are split into a map from tag to table, the em in "head" is
 * enlarged, "name" is replaced, and the file is assembled again from the map. Since glyph
 * coordinates stay as they are, a larger em makes the same outlines come out smaller at a given
 * point size. Sources are tried in order until one converts.
 */
#include "demodata/game_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "display/display_fonts.h"

namespace demodata {

namespace {

// The game's glyphs at a point size are about three quarters of the free faces' ones.
constexpr int kEmNumerator = 4;
constexpr int kEmDenominator = 3;

// Font fields are big-endian. These readers check no bounds, so callers compare sizes first.
uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return (get16(b, at) << 16) | get16(b, at + 2); }
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v & 0xFFFF);
}
void add16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow; bytes missing from the last
// word count as zero. The five bytes 00 00 00 01 80 give 1 + 0x80000000 = 0x80000001.
uint32_t table_checksum(const std::vector<uint8_t>& t) {
  uint32_t sum = 0;
  for (size_t i = 0; i < t.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < t.size() ? t[i + k] : 0);
    sum += word;
  }
  return sum;
}

using Tables = std::map<std::string, std::vector<uint8_t>>;

std::optional<Tables> read_tables(const std::vector<uint8_t>& font) {
  // An empty vector, which is what an unopened file yields, fails here, as do fonts with another
  // version tag, such as "OTTO".
  if (font.size() < 12 || get32(font, 0) != 0x00010000) return std::nullopt;
  const size_t count = get16(font, 4);
  if (font.size() < 12 + 16 * count) return std::nullopt;
  Tables tables;
  for (size_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * i;
    const size_t offset = get32(font, record + 8);
    const size_t length = get32(font, record + 12);
    // Subtracting after the first test keeps the check free of overflow, where offset + length
    // could wrap with a 32-bit size_t.
    if (offset > font.size() || length > font.size() - offset) return std::nullopt;
    tables[std::string(font.begin() + record, font.begin() + record + 4)] =
        std::vector<uint8_t>(font.begin() + offset, font.begin() + offset + length);
  }
  return tables;
}

// The Windows Unicode English strings of a name table by name id.
std::map<uint32_t, std::vector<uint8_t>> english_names(const std::vector<uint8_t>& name) {
  std::map<uint32_t, std::vector<uint8_t>> out;
  if (name.size() < 6) return out;
  const size_t count = get16(name, 2);
  const size_t storage = get16(name, 4);
  // A record cut off by the table's end stops the loop; a string reaching beyond it only skips its
  // own record.
  for (size_t i = 0; i < count && 6 + 12 * (i + 1) <= name.size(); ++i) {
    const size_t r = 6 + 12 * i;
    if (get16(name, r) != 3 || get16(name, r + 2) != 1 || get16(name, r + 4) != 0x409) continue;
    const size_t length = get16(name, r + 8);
    const size_t offset = storage + get16(name, r + 10);
    if (offset > name.size() || length > name.size() - offset) continue;
    out[get16(name, r + 6)] = std::vector<uint8_t>(name.begin() + offset, name.begin() + offset + length);
  }
  return out;
}

std::vector<uint8_t> utf16(const std::string& ascii) {
  std::vector<uint8_t> out;
  // The cast to uint8_t keeps a char above 127 from being sign-extended into a wrong code unit.
  for (char c : ascii) add16(out, static_cast<uint8_t>(c));
  return out;
}

// A name table naming `family`, keeping the source's copyright, version and licence.
std::vector<uint8_t> name_table(const std::vector<uint8_t>& source, const std::string& family) {
  const std::map<uint32_t, std::vector<uint8_t>> kept = english_names(source);
  std::string postscript = family;
  postscript.erase(std::remove(postscript.begin(), postscript.end(), ' '), postscript.end());
  std::map<uint32_t, std::vector<uint8_t>> names;
  for (uint32_t id : {0u, 5u, 13u, 14u})
    if (kept.count(id) != 0) names[id] = kept.at(id);
  names[1] = utf16(family);
  names[2] = utf16("Regular");
  names[3] = utf16(family + " gh2_demodata");
  names[4] = utf16(family);
  names[6] = utf16(postscript);
  std::vector<uint8_t> out;
  add16(out, 0);
  add16(out, static_cast<uint32_t>(names.size()));
  // The strings start behind the 6-byte header and the 12-byte records: nine names put them at 6 +
  // 108 = 114. The offsets in the records count from there.
  add16(out, static_cast<uint32_t>(6 + 12 * names.size()));
  std::vector<uint8_t> strings;
  // The map yields ascending name ids, the order the format asks of records that agree in
  // platform, encoding and language.
  for (const auto& [id, text] : names) {
    for (uint32_t v : {3u, 1u, 0x409u, id, static_cast<uint32_t>(text.size()), static_cast<uint32_t>(strings.size())})
      add16(out, v);
    strings.insert(strings.end(), text.begin(), text.end());
  }
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> game_font_sources() {
  return {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

std::optional<std::vector<uint8_t>> renamed_font(const std::vector<uint8_t>& source, const std::string& family,
                                                 int emNumerator, int emDenominator) {
  std::optional<Tables> tables = read_tables(source);
  if (!tables || tables->count("head") == 0 || (*tables)["head"].size() < 54 || emDenominator <= 0) return std::nullopt;
  // Inserting "name" below leaves this reference valid, as std::map doesn't move its elements.
  std::vector<uint8_t>& head = (*tables)["head"];
  // The division rounds down: 2048 * 4 / 3 becomes 2730. The format allows an em of 16 to 16384.
  const uint32_t em = get16(head, 18) * static_cast<uint32_t>(emNumerator) / static_cast<uint32_t>(emDenominator);
  if (em < 16 || em > 16384) return std::nullopt;
  put16(head, 18, em);
  // The checksum adjustment must be zero while the checksums of "head" and of the whole file are
  // taken.
  put32(head, 8, 0);
  (*tables)["name"] = name_table(tables->count("name") ? (*tables)["name"] : std::vector<uint8_t>{}, family);

  const size_t count = tables->size();
  // Finds the largest power of two not above the table count, for the directory's search fields:
  // 18 tables give power 16 and log 4, so 256, 4 and 32 are written.
  size_t power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  std::vector<uint8_t> font;
  for (uint32_t v : {0x0001u, 0x0000u, static_cast<uint32_t>(count), static_cast<uint32_t>(power * 16),
                     static_cast<uint32_t>(log), static_cast<uint32_t>(count * 16 - power * 16)})
    add16(font, v);
  // Reserves the whole directory, so that font.size() is the offset of the next table in the loop
  // below.
  font.resize(12 + 16 * count);
  size_t headAt = 0, i = 0;
  for (const auto& [tag, bytes] : *tables) {
    const size_t record = 12 + 16 * i++;
    std::copy(tag.begin(), tag.end(), font.begin() + static_cast<std::ptrdiff_t>(record));
    put32(font, record + 4, table_checksum(bytes));
    put32(font, record + 8, static_cast<uint32_t>(font.size()));
    put32(font, record + 12, static_cast<uint32_t>(bytes.size()));
    if (tag == "head") headAt = font.size();
    font.insert(font.end(), bytes.begin(), bytes.end());
    // Pads to a multiple of four so the next table starts aligned; the record keeps the unpadded
    // length.
    font.resize((font.size() + 3) & ~size_t{3});
  }
  // This comes last because it covers every byte, directory included. With it the whole file sums
  // to 0xB1B0AFBA.
  put32(font, headAt + 8, 0xB1B0AFBAu - table_checksum(font));
  return font;
}

void add_game_font(testdata::DatasetFiles& files) {
  for (const std::string& path : game_font_sources()) {
    // A missing or unusable source gives nullopt and the next path is tried; if all fail, files
    // stays unchanged.
    if (auto font = renamed_font(read_file(path), kGameFontFace, kEmNumerator, kEmDenominator)) {
      files[std::string("gh2lib/") + kGameFontFile] = std::move(*font);
      return;
    }
  }
}

}  // namespace demodata
