// The editor's own record files of the data set: "kchinfo.dat" (terrain, height, flammability and
// random-fill set of every tile and of each further piece), "objinfo.dat" (7000 object type records
// of 1920 bytes) and the splash picture "startup.bmp".
#include <cstring>

#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"

namespace testdata::dataset {

namespace {

// Fills three binary files in memory and puts them into the build's file map. The tile part
// appends records of varying length, so one can be found only by reading those before it. The
// object part writes records of one size, each into the slot of its own number. There a zeroed
// record goes through clear_type and then shape_type, and that order matters because clear_type
// would overwrite the special parts and hit points.
std::vector<uint8_t> tile_info() {
  std::vector<uint8_t> out;
  for (const TileDef& t : tile_catalogue()) {
    put32(out, t.lib);
    out.insert(out.end(), {static_cast<uint8_t>(t.terrain), static_cast<uint8_t>(t.height),
                           static_cast<uint8_t>(t.flammability), 0});
    put16(out, t.randomSet);
    put16(out, t.randomSet != 0 ? 60 : 0);
    for (size_t k = 0; k < t.pieces.size(); ++k) {
      out.insert(out.end(), {static_cast<uint8_t>(t.terrain), static_cast<uint8_t>(k + 1), 0, 0});
    }
    // No piece count is stored: 0xFF stands where the next piece's terrain byte would be. A tile
    // of two pieces takes 12 + 2 * 4 + 1 = 21 bytes.
    out.push_back(0xFF);
  }
  return out;
}

void clear_type(fmt::ObjectTypeRecord& r, const ObjectDef& o) {
  for (auto& p : r.footprint)
    for (auto& row : p)
      for (auto& v : row) v = -1;
  // 0 is a real magnet coordinate, as kCellBoundObject shows, so unused points need another value.
  for (int i = 0; i < 8; ++i) r.magnetX[i] = r.magnetY[i] = -32768;
  for (auto& row : r.partIds)
    for (auto& v : row) v = -1;
  r.partIds[0][0] = static_cast<int16_t>(o.lib);
  r.partCount = 1;
  r.objectClass = static_cast<uint8_t>(o.objectClass);
  r.defaultHitPoints = 20;
}

// The special objects: parts and phases, a gate, a footprint, magnet points.
void shape_type(fmt::ObjectTypeRecord& r, int lib) {
  switch (lib) {
    case ids::kPartedObject:
      r.partCount = 3;
      r.partIds[0][1] = lib + 1;
      r.partIds[0][2] = lib + 2;
      r.partDx[0][1] = 42;
      r.partDx[0][2] = 21;
      r.partDy[0][2] = 34;
      r.partIds[2][0] = lib + 3;
      r.partIds[2][1] = lib + 4;
      r.partDx[2][1] = 42;
      // Bit 1 goes with the filled row 2 of partIds, as bit 0 does with row 1 for the gate; row 1
      // stays at -1 here.
      r.phaseMask = 1 << 1;
      r.defaultHitPoints = 80;
      r.damageFlags = 0x3f;
      std::strcpy(r.name, "Wachturm");
      break;
    case ids::kGateObject:
      r.isGate = 1;
      r.phaseMask = 1;
      r.partIds[1][0] = lib + 1;
      r.defaultHitPoints = 60;
      r.damageFlags = 0x31;
      break;
    case ids::kFootprintObject:
      r.placementKind = 2;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) r.footprint[0][6 + dy][6 + dx] = 20;
      break;
    case ids::kCellBoundObject:
      r.placementKind = 1;
      r.hasMagnetPoints = 1;
      r.magnetX[0] = 0;
      r.magnetY[0] = 0;
      r.magnetX[1] = 21;
      r.magnetY[1] = 17;
      break;
    default: break;
  }
}

std::vector<uint8_t> object_info() {
  std::vector<uint8_t> out(static_cast<size_t>(fmt::kObjectTypeRecords) * sizeof(fmt::ObjectTypeRecord));
  for (const ObjectDef& o : object_catalogue()) {
    fmt::ObjectTypeRecord r{};
    clear_type(r, o);
    shape_type(r, o.lib);
    // The object number is the slot index and must lie below kObjectTypeRecords. Numbers without a
    // catalogue entry stay all zero, without the -1 fill of clear_type.
    std::memcpy(&out[static_cast<size_t>(o.lib) * sizeof r], &r, sizeof r);
  }
  return out;
}

// A 24-bit bitmap of 160 x 120 pixels: a blue to green sweep, rows bottom up.
std::vector<uint8_t> startup_bitmap() {
  // A row of 480 bytes is already a multiple of 4, so the rows need no padding.
  constexpr int kW = 160, kH = 120, kRow = kW * 3;
  std::vector<uint8_t> out = {'B', 'M'};
  out.reserve(54 + kRow * kH);
  put32(out, 54 + kRow * kH);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, kW);
  put32(out, kH);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, kRow * kH);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Blue, green, red: blue falls from 255 to 96 and green climbs from 0 to 238, so neither
      // wraps.
      out.push_back(static_cast<uint8_t>(255 - x));
      out.push_back(static_cast<uint8_t>(2 * y));
      out.push_back(40);
    }
  return out;
}

}  // namespace

void add_record_files(Build& b) {
  b.files["kchinfo.dat"] = tile_info();
  b.files["objinfo.dat"] = object_info();
  b.files["startup.bmp"] = startup_bitmap();
}

}  // namespace testdata::dataset
