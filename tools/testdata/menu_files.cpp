/*
 * Builds menu test data in memory, from single payloads up to a complete script and archive.
 * picture_payload and tile_picture make the bytes of one entry, menu_archive spreads numbered
 * entries over a gapless list for build_archive, and write_menu_archive puts the resulting pair on
 * disk. menu_script_seed_parts joins these steps with a fixed script and returns the raw parts
 * instead of writing files.
 */
#include "testdata/menu_files.h"

#include "platform/sys/byte_order.h"

namespace testdata {

namespace {
// Lowest byte first. The cast to unsigned makes the shift work on the bit pattern, so -2 becomes
// FE FF FF FF.
void put32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> picture_payload(int16_t width, int16_t height, size_t extra) {
  std::vector<uint8_t> out(4 + extra, 0);
  store_le(out.data(), width);
  store_le(out.data() + 2, height);
  return out;
}

// Four pairs give 24 + 4 * 8 = 56 bytes. The pair count is not compared with the grid in the head,
// which lets a caller build pictures that contradict themselves.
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
  // The map is sorted, so its last key is the highest: keys 5 and 20 give 21 entries. Keys must
  // not be negative, as they become indices. An empty map gives an empty archive.
  std::vector<ArchiveEntry> all(entries.empty() ? 0 : static_cast<size_t>(entries.rbegin()->first) + 1);
  // Marked absent first; an entry from the map then replaces the whole slot, its flag included.
  for (ArchiveEntry& e : all) e.present = false;
  for (const auto& [number, entry] : entries) all[static_cast<size_t>(number)] = entry;
  return build_archive(all, true);
}

bool write_menu_archive(const std::string& folder, const std::map<int, ArchiveEntry>& entries) {
  return write_archive(folder + "/menu.dat", folder + "/menu.key", menu_archive(entries));
}

}  // namespace testdata

namespace testdata {

std::vector<std::vector<uint8_t>> menu_script_seed_parts(bool hostile) {
  const std::string script = script_text({
      "ENTRYPOINT:HAUPT",
      "DEF_MENU:HAUPT",
      "BGPIC:5,6",
      "DEF_BUTTON:<TITEL> Spielen",
      "POS:10,20,200,40",
      "STD:10,20,5,-1",
      "SoundSTD:3,60",
      "STYLE:1,2",
      "CALLBACK:Statistic",
      "DEF_ACTION:",
      "SETBITS:16,Sound_S.SND_ONOFF",
      "GOSUBMENU:OPTIONEN",
      "DIALOG:MySave",
      "Tippfehler",
      "ACTION_END",
      "BUTTON_END",
      "DEF_RADIO:r",
      "GROUP:1,1",
      "STD:1,2,5",
      "RADIO_END",
      "DEF_HSCROLL:s",
      "RANGE:0-127,VOL_MUS",
      "HSCROLL_END",
      "DEF_CUT:karte",
      "BG:20",
      "OVL:2001,126,146",
      "CUT_END",
      "DEF_EDIT:name",
      "CHARS:256",
      "LINES:5",
      "MODE:PASSWORT",
      "EDIT_END",
      "DEF_FUNK:f",
      "MODE:OnInit",
      "DEF_ACTION:",
      "GOTOMENU:HAUPT",
      "ACTION_END",
      "FUNK_ENDE",
      "DEF_TEXT:t",
      "TEXT_END",
      "DEF_GLAS:3",
      "POS:1,2,3,4",
      "GLAS_ENDE",
      "DEF_LISTBOX:l",
      "POS:334,120,180,580",
      "LISTBOX_END",
      "DEF_SCRIPT:intro.txt",
      "SCRIPT_END",
      "SHOWBOOK:buch.txt,2",
      "DEF_MESH:",
      "POS:0,0,100,100",
      "MESH_END",
      "MENU_END",
  });
  // The normal grid of 2 by 2 matches the four pairs below, while the hostile one asks for 2 *
  // 1000 = 2000 tiles. The layers share this head, so their grid changes too.
  const int32_t head[6] = {0, 0, 2, hostile ? 1000 : 2, 0, 0};
  const std::vector<std::pair<int32_t, int32_t>> tiles = {{1, 400}, {2, 0}, {3, 500}, {4, 337}};
  std::map<int, ArchiveEntry> entries = {
      {5, {.payload = picture_payload(4, 4)}},
      {331, {.payload = picture_payload(200, 30)}},
      {20, {.payload = tile_picture(head, tiles)}},
      {1001, {.payload = tile_picture(head, tiles)}},
      {1002, {.payload = tile_picture(head, hostile ? std::vector<std::pair<int32_t, int32_t>>{{1, 1}} : tiles)}},
      {1003, {.payload = tile_picture(head, tiles)}},
  };
  const ArchiveImage image = menu_archive(entries);
  // The order is script, key, data; callers have to tell the parts apart by position.
  return {std::vector<uint8_t>(script.begin(), script.end()), key_bytes(image.keys), image.data};
}

}  // namespace testdata
