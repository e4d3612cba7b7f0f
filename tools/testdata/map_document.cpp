/*
 * Serialises a MapDescription into the bytes of a map document in one of three forms.
 * map_document_bytes writes the parts in a fixed order, and the form changes just the leading
 * marker and the length of the cell records. A troop is spread over the file: its anchor cell
 * carries type, formation, facing and slot, while its other values stand in lists that follow the
 * order of d.troops. A requested cut is applied last, to the finished bytes.
 */
#include "testdata/map_document.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/byte_order.h"
#include "testdata/editor_formats.h"
#include "testdata/testdata.h"

namespace testdata {

MapDescription::MapDescription(int w, int h)
    : width(w), height(h), cells(static_cast<size_t>(w) * static_cast<size_t>(h)), mission(new_document_mission()) {}

// The 0xFF bytes read as -1 in signed fields. The second run is 64 * 4 = 256 bytes, from 102 to
// 357, so kMissionBytes must be at least 358.
std::vector<uint8_t> new_document_mission() {
  std::vector<uint8_t> m(fmt::kMissionBytes, 0);
  write_le16(&m[0], 700);
  m[7] = 3;
  std::fill(m.begin() + 34, m.begin() + 38, 0xFF);
  std::fill(m.begin() + 102, m.begin() + 358, 0xFF);  // both int16 values of all 64 conditions
  return m;
}

namespace {

template <class T, size_t N>
void put_array(uint8_t* p, const std::array<T, N>& values) {
  for (size_t i = 0; i < N; ++i) store_le(p + sizeof(T) * i, values[i]);
}

// The 136-byte record of the current form; the older forms keep its first 132 or 112 bytes.
std::array<uint8_t, fmt::kMapCellBytes> cell_record(const MapCell& c, const MapTroop* troop) {
  // Starts zeroed, so bytes that no field covers, such as 15 and 101, are the same in every
  // document.
  std::array<uint8_t, fmt::kMapCellBytes> r{};
  uint8_t* p = r.data();
  store_le(p + 0, c.tile);
  put_array(p + 2, c.overlays);
  p[14] = c.overlayCount;
  store_le(p + 16, c.groupId);
  store_le(p + 20, c.groupOffsetX);
  store_le(p + 22, c.groupOffsetY);
  p[24] = c.terrainType;
  p[25] = c.terrainOverride;
  // An event of the troop standing here wins over the cell's own troopEvent; a negative one leaves
  // the cell's value in place.
  store_le(p + 28, troop && troop->event >= 0 ? troop->event : c.troopEvent);
  store_le(p + 32, c.tileEvent);
  p[34] = c.effect;
  p[35] = c.flammability;
  store_le(p + 36, c.areaMask);
  p[38] = c.effectParamHigh;
  p[39] = c.effectParamLow;
  put_array(p + 40, c.objects);
  put_array(p + 60, c.objectX);
  put_array(p + 80, c.objectY);
  p[100] = c.objectCount;
  store_le(p + 102, static_cast<int16_t>(troop ? troop->unitType : -1));
  // Formation goes in the upper half and facing in the lower: 2 and 3 give 0x00020003. Narrowing
  // the facing to 16 bits first keeps a negative one from overwriting the formation.
  store_le(p + 104, troop ? static_cast<uint32_t>(troop->formation) << 16 | static_cast<uint16_t>(troop->facing) : 0u);
  store_le(p + 108, c.height);
  p[110] = static_cast<uint8_t>(c.objectPhase);
  p[111] = c.objectFlags;
  put_array(p + 112, c.objectHitPoints);
  // Byte 132 is where the slotless form ends, so that form loses exactly this field; the oldest,
  // ending at 112, loses the hit points too.
  store_le(p + 132, static_cast<int16_t>(troop ? troop->slot : -1));
  return r;
}

void put_bytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
  if (n) std::memcpy(out.data() + at, data, n);
}

void put_int(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  store_le(b, v);
  put_bytes(out, b, 4);
}

// A text in a zero-padded field of `size` bytes (at most size - 1 characters kept).
void put_field(std::vector<uint8_t>& out, const std::string& text, size_t size) {
  std::vector<uint8_t> field(size, 0);
  // `size` must be at least 1, or size - 1 wraps round to a huge limit.
  std::copy_n(text.begin(), std::min(text.size(), size - 1), field.begin());
  put_bytes(out, field.data(), size);
}

void put_cells(std::vector<uint8_t>& out, MapForm form, const MapDescription& d) {
  const size_t recordBytes = form == MapForm::current    ? fmt::kMapCellBytes
                             : form == MapForm::slotless ? fmt::kMapCellBytesSlotless
                                                         : fmt::kMapCellBytesOldest;
  std::vector<const MapTroop*> anchorOf(d.cells.size(), nullptr);
  for (const MapTroop& t : d.troops) {
    // A troop anchored off the map gets no cell but stays in the troop lists. When two share a
    // cell, the later one takes it.
    if (t.column >= 0 && t.column < d.width && t.row >= 0 && t.row < d.height)
      anchorOf[static_cast<size_t>(t.row) * d.width + t.column] = &t;
  }
  // Records go out column by column, though anchorOf is indexed row by row: on a 40 x 30 map the
  // cell (2, 1) is anchorOf[42] but record 2 * 30 + 1 = 61, counted from 0.
  for (int c = 0; c < d.width; ++c) {
    for (int r = 0; r < d.height; ++r) {
      const MapCell& cell = d.cell(c, r);
      put_bytes(out, cell_record(cell, anchorOf[static_cast<size_t>(r) * d.width + c]).data(), recordBytes);
      // Follows the record in every form and is not part of recordBytes.
      put_int(out, cell.pieceOffset);
    }
  }
}

// Each value gets a full list of its own, with no count in front, so all the lists must run over
// the troops in the same order.
void put_troop_lists(std::vector<uint8_t>& out, const std::vector<MapTroop>& troops) {
  for (const MapTroop& t : troops) out.push_back(t.realm);
  for (const MapTroop& t : troops) put_field(out, t.name, fmt::kTroopNameBytes);
  for (const MapTroop& t : troops) put_int(out, t.aiMode);
  for (const MapTroop& t : troops) out.push_back(t.item);
}

}  // namespace

std::vector<uint8_t> map_document_bytes(MapForm form, const MapDescription& d) {
  std::vector<uint8_t> out;
  // The oldest form starts straight with the width, so a negative first number tells the newer
  // forms apart.
  if (form != MapForm::oldest) put_int(out, form == MapForm::current ? -2 : -1);
  put_int(out, d.width);
  put_int(out, d.height);
  put_cells(out, form, d);
  put_field(out, d.generalDescription, fmt::kGeneralDescriptionBytes);
  put_field(out, d.specialDescription, fmt::kSpecialDescriptionBytes);
  put_field(out, d.levelName, fmt::kLevelNameBytes);
  put_int(out, static_cast<int32_t>(d.events.size()));
  for (const std::vector<uint8_t>& e : d.events) {
    put_int(out, static_cast<int32_t>(e.size()));
    put_bytes(out, e.data(), e.size());
  }
  std::vector<uint8_t> mission = d.mission;
  // Pads or cuts a mission of another size, since no length is written for it.
  mission.resize(fmt::kMissionBytes, 0);
  put_bytes(out, mission.data(), mission.size());
  put_troop_lists(out, d.troops);
  // Each text ends with its zero byte, the only thing that separates it from the next.
  for (const std::string& text : d.victoryTexts) put_bytes(out, text.c_str(), text.size() + 1);
  if (d.microcode) {
    // Nine letters and the terminating zero; the length after it counts the text's zero as well.
    put_bytes(out, "microcode", 10);
    put_int(out, static_cast<int32_t>(d.microcode->size() + 1));
    put_bytes(out, d.microcode->c_str(), d.microcode->size() + 1);
  }
  // These two lists come after the optional microcode, apart from the other troop lists.
  for (const MapTroop& t : d.troops) out.push_back(t.campaignFlags);
  for (const MapTroop& t : d.troops) out.push_back(t.level);
  // Can only shorten: a cut at or past the end leaves the document whole.
  if (d.cutAt && *d.cutAt < out.size()) out.resize(*d.cutAt);
  return out;
}

bool write_map_document(const std::string& path, MapForm form, const MapDescription& d) {
  return write_bytes(path, map_document_bytes(form, d));
}

}  // namespace testdata
