#include "testdata/menu_files.h"

namespace testdata {

namespace {
void put32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> picture_payload(int16_t width, int16_t height, size_t extra) {
  std::vector<uint8_t> out;
  for (int16_t v : {width, height}) {
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  out.insert(out.end(), extra, 0);
  return out;
}

std::vector<uint8_t> tile_picture(const int32_t (&head)[6], const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  std::vector<uint8_t> out;
  for (int32_t v : head) put32(out, v);
  for (const auto& [first, second] : pairs) {
    put32(out, first);
    put32(out, second);
  }
  return out;
}

ArchiveImage menu_archive(const std::map<int, ArchiveEntry>& entries) {
  std::vector<ArchiveEntry> all(entries.empty() ? 0 : static_cast<size_t>(entries.rbegin()->first) + 1);
  for (ArchiveEntry& e : all) e.present = false;
  for (const auto& [number, entry] : entries) all[static_cast<size_t>(number)] = entry;
  return build_archive(all, true);
}

bool write_menu_archive(const std::string& folder, const std::map<int, ArchiveEntry>& entries) {
  return write_archive(folder + "/menu.dat", folder + "/menu.key", menu_archive(entries));
}

}  // namespace testdata
