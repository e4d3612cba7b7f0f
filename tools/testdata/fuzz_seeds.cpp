#include "testdata/fuzz_seeds.h"

#include <stdlib.h>
#include <unistd.h>
#include <zip.h>
#include <algorithm>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "battle/troops/troop_records.h"
#include "demodata/marker_masks.h"
#include "net/frames/netframe.h"
#include "platform/sys/paths.h"
#include "testdata/book_files.h"
#include "testdata/editor_formats.h"
#include "testdata/level_files.h"
#include "testdata/map_document.h"
#include "testdata/media.h"
#include "testdata/menu_files.h"
#include "testdata/mesh_files.h"
#include "testdata/testdata.h"
#include "testdata/texture_files.h"
#include "testdata/unit_files.h"

namespace testdata {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}

// Parts joined: each but the last behind its length.
Bytes parts(const std::vector<Bytes>& list) {
  Bytes out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + 1 < list.size()) put32(out, static_cast<uint32_t>(list[i].size()));
    out.insert(out.end(), list[i].begin(), list[i].end());
  }
  return out;
}

// Lobby server messages: u16 type, u16 length, payload; the first byte picks the current room.
void put_forum_message(Bytes& out, uint16_t type, const Bytes& payload) {
  for (uint16_t v : {type, static_cast<uint16_t>(payload.size())}) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<Bytes> netforum_seeds() {
  Bytes lobby{1};
  Bytes enters(32, 0);  // room 0, "Gast", no game, no seat, slot 7
  std::memcpy(enters.data() + 4, "Gast", 4);
  enters[24] = enters[25] = enters[26] = enters[27] = 0xFF;
  enters[28] = 7;
  put_forum_message(lobby, 1, enters);
  put_forum_message(lobby, 3, {'h', 'a', 'l', 'l', 'o', 0});
  Bytes move(24, 0);  // sub-code 2: slot 7 takes seat 1 of game 2 in room 0
  move[0] = 2;
  move[16] = 2;
  move[18] = 1;
  move[22] = 7;
  put_forum_message(lobby, 6, move);
  Bytes blocks{1};
  Bytes level(20 + 100, 0x41);  // a level block of 100 bytes, the last of one
  for (int i = 0; i < 20; ++i) level[i] = 0;
  level[0] = 11;
  level[4] = 100;
  level[12] = 1;
  level[16] = level[17] = level[18] = level[19] = 0xFF;
  put_forum_message(blocks, 7, level);
  Bytes start(144, 0);  // a host's game start on "x.gh2", slot 1
  start[16] = 2;
  std::memcpy(start.data() + 17, "x.gh2", 5);
  start[140] = 1;
  put_forum_message(blocks, 150, start);
  return {lobby, blocks};
}

// The stand-in server's client messages: a login request on the authentication server; Anna
// entering room 3, opening game 1 and chatting; Bert taking seat 2; a mail and a search.
std::vector<Bytes> netforum_server_seeds() {
  auto put = [](Bytes& out, uint8_t connection, uint16_t type, const Bytes& payload) {
    out.push_back(connection);
    put_forum_message(out, type, payload);
  };
  Bytes login;
  Bytes request(76, 0);
  request[0] = 6;
  std::memcpy(request.data() + 4, "GH2", 3);
  std::memcpy(request.data() + 34, "1.00", 4);
  put(login, 0, 8, request);
  put(login, 0, 21, {1, 0, 0, 0});
  Bytes game;
  put(game, 2, 10, {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  put(game, 3, 10, {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  Bytes open(112, 0);
  open[0] = 2;
  std::memcpy(open.data() + 1, "burg.gh2", 8);
  open[101] = 0x10;
  open[102] = 0x41;
  open[104] = 1;
  open[108] = 3;
  put(game, 2, 100, open);
  put(game, 3, 10, {3, 0, 0, 0, 1, 0, 2, 0});
  put(game, 2, 3, {'h', 'a', 'l', 'l', 'o', 0});
  put(game, 2, 30, {1, 0, 0, 0});
  Bytes result(124, 0);
  result[0] = 1;
  result[2] = 255;
  result[16] = result[20] = 1;
  put(game, 2, 105, result);
  Bytes mail(890, 0);
  std::memcpy(mail.data(), "Bert", 4);
  std::memcpy(mail.data() + 20, "Gruss", 5);
  put(game, 2, 102, mail);
  Bytes search(20, 0);
  search[0] = 'a';
  put(game, 3, 101, search);
  return {login, game};
}

// Streams of frames as the game writes them (one compressed, one plain), a broken one, and a
// datagram; each behind the piece sizes the fuzz target cuts the stream into.
std::vector<Bytes> net_frame_seeds() {
  auto frame = [](uint16_t type, const Bytes& payload) {
    Bytes out(netframe::MAX_TCP_SIZE);
    uint32_t length = static_cast<uint32_t>(payload.size());
    netframe::BuildTCPFrame(payload.data(), out.data(), &length, type);
    out.resize(length);
    return out;
  };
  Bytes long_text;
  while (long_text.size() < 600) long_text.insert(long_text.end(), {'R', 'i', 't', 't', 'e', 'r', ' '});
  Bytes stream = frame(7, long_text);
  const Bytes plain = frame(8, {1, 2, 3});
  stream.insert(stream.end(), plain.begin(), plain.end());
  Bytes broken = frame(9, {4, 5});
  broken[7] = netframe::transform_byte('X');
  Bytes datagram(netframe::kMaxDatagramSize);
  uint32_t length = 3;
  const uint8_t body[3] = {6, 7, 8};
  netframe::BuildUDPDatagram(body, datagram.data(), &length, 10);
  datagram.resize(length);
  return {parts({{1, 3, 200}, stream}), parts({{}, broken}), parts({{7}, datagram})};
}

// A sprite of type 0: a fill, a literal, a skip and a block run in each row; `appended` adds a
// second sprite behind it.
Bytes sprite(uint16_t width, uint16_t height, bool appended) {
  Bytes rows;
  for (int r = 0; r < height; ++r) {
    const Bytes runs = {3, 8, 1, 0x82, 2, 10, 12, 2, 0, 0, 0x84, 63, 1, 2, 3, 4, 20, 22, 24, 26};
    put16(rows, static_cast<uint16_t>(runs.size()));
    rows.insert(rows.end(), runs.begin(), runs.end());
  }
  Bytes b;
  put16(b, width);
  put16(b, height);
  put16(b, 4);  // hot spot
  put16(b, 2);
  b.push_back(3);  // bank
  b.push_back(0);  // type 0
  put16(b, appended ? static_cast<uint16_t>(16 + rows.size()) : 0);
  put32(b, 0);
  b.insert(b.end(), rows.begin(), rows.end());
  if (appended) {
    const Bytes second = sprite(width, 2, false);
    b.insert(b.end(), second.begin(), second.end());
  }
  return b;
}

// A sample entry of the sound archive: tag, rate and block size in its 18-byte head.
Bytes sound_entry(uint32_t bytes) {
  Bytes b = text("SND      ");
  b.push_back(0);
  put32(b, 22050);
  put32(b, 512);
  for (uint32_t i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(i * 37));
  return b;
}

Bytes mp3_frames(int count) {
  Bytes b;
  for (int f = 0; f < count; ++f) {
    const Bytes head = {0xFF, 0xFB, 0x90, 0x00};
    b.insert(b.end(), head.begin(), head.end());
    b.resize(b.size() + 413, 0);
  }
  return b;
}

Bytes jpeg(int width, int height, int components) {
  Bytes pixels(static_cast<size_t>(width * components * height));
  const size_t stride = static_cast<size_t>(width * components);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i % stride) * 9 + (i / stride) * 17);
  return testdata::jpeg_bytes(width, height, components, pixels, 80);
}

// A BMP file: its header, `bits` per pixel, a colour table of `colours`, rows of pattern bytes.
Bytes bmp(int width, int height, int bits, int colours, uint32_t compression) {
  const int stride = ((width * bits + 31) / 32) * 4;
  const uint32_t masks = compression == 3 ? 12 : 0;
  const uint32_t offset = 14 + 40 + masks + static_cast<uint32_t>(colours) * 4;
  Bytes b = text("BM");
  put32(b, offset + static_cast<uint32_t>(stride * height));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(width));
  put32(b, static_cast<uint32_t>(height));
  put16(b, 1);
  put16(b, static_cast<uint16_t>(bits));
  put32(b, compression);
  put32(b, static_cast<uint32_t>(stride * height));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, static_cast<uint32_t>(colours));
  put32(b, 0);
  if (masks) {
    put32(b, 0xF800);
    put32(b, 0x07E0);
    put32(b, 0x001F);
  }
  for (int i = 0; i < colours; ++i) put32(b, static_cast<uint32_t>(i * 0x010203));
  for (int i = 0; i < stride * height; ++i) b.push_back(static_cast<uint8_t>(i * 13));
  return b;
}

// A zip of the named entries, each holding its own name (one stored, the others deflated).
Bytes zip_of(const std::vector<std::string>& names, const std::string& scratch) {
  zipFile z = zipOpen(scratch.c_str(), APPEND_STATUS_CREATE);
  if (!z) return {};
  for (size_t i = 0; i < names.size(); ++i) {
    zip_fileinfo info{};
    info.tmz_date = {0, 30, 12, 14, 11, 2026};
    zipOpenNewFileInZip(z, names[i].c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                        i == 0 ? 0 : Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(z, names[i].data(), static_cast<unsigned>(names[i].size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
  Bytes b;
  plat::read_file(scratch, b);
  return b;
}

Bytes troop_seed() {
  // Troops 1 and 2, members 10..12 (12 a hero) and 20.
  Bytes troops;
  for (int slot : {1, 2}) {
    put16(troops, static_cast<uint16_t>(slot));
    Bytes record(509, 0);
    const std::string name = slot == 1 ? "Haufen" : "Held";
    std::memcpy(record.data(), name.c_str(), name.size() + 1);
    record[170] = slot == 1 ? 3 : 1;  // figure count
    const std::vector<int> members = slot == 1 ? std::vector<int>{10, 11, 12} : std::vector<int>{20};
    for (size_t i = 0; i < members.size(); ++i) record[237 + 2 * i] = static_cast<uint8_t>(members[i]);
    troops.insert(troops.end(), record.begin(), record.end());
  }
  Bytes figures;
  for (int n : {10, 11, 12, 20}) {
    const bool hero = n == 12;
    put16(figures, static_cast<uint16_t>(n));
    figures.push_back(hero ? 1 : 0);
    Bytes record(hero ? 108 : 68, 0);
    record[0] = hero ? 'q' : 'a';
    record[14] = n < 20 ? 1 : 2;           // troop
    record[16] = static_cast<uint8_t>(n);  // column
    record[18] = 5;                        // row
    figures.insert(figures.end(), record.begin(), record.end());
  }
  Bytes ops;
  for (uint16_t v : {2, 801, 4001, 1, 800, 10, 2, 5, 20, 1, 2, 11}) put16(ops, v);
  return parts({ops, troops, figures});
}

// A level file as the level target reads it: the sections, then the LevelInfo block (the target
// puts the preview between them).
Bytes level_seed_of(const Bytes& file) {
  const size_t sections = file.size() - 194300;
  Bytes seed;
  put32(seed, static_cast<uint32_t>(sections));
  seed.insert(seed.end(), file.begin(), file.begin() + static_cast<long>(sections));
  seed.insert(seed.end(), file.end() - 2100, file.end());
  return seed;
}

// A level of a troop with orders, an event, a structure and its definition.
Bytes level_seed() {
  LevelRecipe r;
  r.troops.push_back(level_troop(2, 0, 0));
  r.troops[0].troop.hasEventCode = 1;
  r.troops[0].eventCode = {3, 1, 0, 0};
  r.events = {{0, {1, 0}}, {5, {2, 0}}};
  LevelObjectRecord trigger;
  trigger.type = 5;
  trigger.graphic = 5;
  r.objects = {{}, trigger};
  r.structures = {{1, 3, 400, 2, 2, 0}};
  r.definitions.resize(1);
  r.blob = {0, 0, 19, 0};
  return level_seed_of(level_bytes(r));
}

// The full test level and its hostile forms, but for the large ones.
std::vector<Bytes> level_seeds() {
  constexpr size_t kLargestSeed = 16384;
  std::vector<Bytes> seeds = {level_seed(), level_seed_of(level_bytes(full_level_recipe()))};
  // The full level without its trailer, cut where its event and its object section begin.
  LevelLayout layout;
  const Bytes whole = level_bytes(full_level_recipe(), &layout);
  for (const LevelPart& part : layout) {
    if (!part.mayEndHere) continue;
    Bytes seed;
    put32(seed, static_cast<uint32_t>(part.offset));
    seed.insert(seed.end(), whole.begin(), whole.begin() + static_cast<long>(part.offset));
    seeds.push_back(std::move(seed));
  }
  for (const HostileLevel& level : hostile_levels()) {
    Bytes seed = level_seed_of(level.bytes);
    if (seed.size() <= kLargestSeed) seeds.push_back(std::move(seed));
  }
  return seeds;
}

// Effect slots of a saved game: a value list (kind 50, three values) and a particle run (kind 7,
// two particles of 21 bytes) in the raw table of 300 slots of 38 bytes, then their "SAVESFX" block.
Bytes effect_save_seed() {
  constexpr size_t kSlotBytes = 38;
  Bytes table(300 * kSlotBytes, 0);
  auto slot = [&](size_t index, uint32_t kind, uint16_t count) {
    Bytes record;
    put32(record, kind);
    std::copy(record.begin(), record.end(), table.begin() + index * kSlotBytes);
    table[index * kSlotBytes + 32] = static_cast<uint8_t>(count);
    table[index * kSlotBytes + 33] = static_cast<uint8_t>(count >> 8);
  };
  slot(0, 50, 3);
  slot(4, 7, 2);
  Bytes block = {'S', 'A', 'V', 'E', 'S', 'F', 'X', ' ', ' ', ' '};
  for (int i = 0; i < 6; ++i) block.push_back(static_cast<uint8_t>(i + 1));
  for (int i = 0; i < 42; ++i) block.push_back(static_cast<uint8_t>(100 + i));
  return parts({table, block});
}

// A campaign script with armies, a shop group, a 2 x 2 map picture and three positions that
// battle, decide, jump by result and label, and end; the picture as the second part.
Bytes campaign_script_seed() {
  const std::string script =
      "SetKarte:\"karte.tga\"\r\nSetKampaScreen:KampaScreen\r\nBilde_Armee:1,Haupt\r\n"
      "Einheit_zu_Armee:2,3,Haupt,Garde\r\nGegenstand_zu_Armee:1,DING4,1\r\nGold_zu_Armee:500,1\r\n"
      "AktiveArmee:1\r\nEntrypoint:1\r\nGruppe:Reiter\r\nE:3,200,Lanzen\r\nE:4\r\nEndeGruppe\r\n"
      "Position:1,Anfang\r\nSpiele_Sequenz:intro.txt\r\nInfoAnfang:\r\n Es beginnt.\r\nInfoEnde:\r\n"
      "Schlacht:1_1\r\nGehezu:M:ERGEBNIS\r\nMarke:0\r\nGold_von_Armee:100,1\r\nMarke:1\r\n"
      "Spielentscheidung:\r\n\"Weiter?\"\r\nJ:\"Ja\"\r\nN:\"Nein\"\r\nJaNein:2,3\r\n"
      "EntscheidungEnde:\r\nTurnEnde\r\nGehezu:P:ENT\r\nPositionsende\r\n"
      "Position:2,Weiter\r\nGruppe:Fuss\r\nE:5,0\r\nEndeGruppe\r\nDelGruppe:Reiter\r\n"
      "Reich_von_Reich:Orks\r\nAlleDingeWeg\r\nGehezu:P:3\r\nPositionsende\r\n"
      "Position:3,Ende\r\nGameOver\r\nPositionsende\r\n";
  Bytes tga(18, 0);
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 2;
  tga[16] = 24;
  for (int i = 0; i < 12; ++i) tga.push_back(static_cast<uint8_t>(i * 20));
  return parts({text(script), tga});
}

// A campaign block: one position of 256 bytes of code, an army in slot 0 with one unit and one
// pooled item, a screen menu, one shop group of one offer, one map path point and a next level.
Bytes campaign_block_seed() {
  Bytes block = {'K', 'a', 'm', 'p', 'a', 'g', 'n', 'e'};
  Bytes head(1304, 0);
  head[16] = 1;   // positionCount
  head[696] = 1;  // active
  block.insert(block.end(), head.begin(), head.end());
  put32(block, 1);
  for (int slot = 1; slot < 5; ++slot) put32(block, 0);
  Bytes position(288, 0);
  std::memcpy(position.data(), "Anfang", 6);
  position[261] = 1;  // codeSize 256
  block.insert(block.end(), position.begin(), position.end());
  Bytes code(256, 0);
  code[0] = 10;  // the end of a turn
  code[1] = 2;
  block.insert(block.end(), code.begin(), code.end());
  Bytes army(256, 0);
  std::memcpy(army.data(), "Haupt", 5);
  block.insert(block.end(), army.begin(), army.end());
  put32(block, 0);    // id
  put32(block, 500);  // gold
  put32(block, 0);
  put32(block, 1);
  Bytes unit(108, 0);
  std::memcpy(unit.data(), "Garde", 5);
  block.insert(block.end(), unit.begin(), unit.end());
  put32(block, 1);
  block.push_back(12);
  block.push_back(0);
  Bytes menu(256, 0);
  std::memcpy(menu.data(), "Karte", 5);
  block.insert(block.end(), menu.begin(), menu.end());
  put32(block, 1);
  Bytes group(80, 0);
  std::memcpy(group.data(), "Ritter", 6);
  block.insert(block.end(), group.begin(), group.end());
  put32(block, 1);
  Bytes offer(80, 0);
  std::memcpy(offer.data(), "Ritter", 6);
  block.insert(block.end(), offer.begin(), offer.end());
  put32(block, 0);
  put32(block, 3);
  put32(block, 1);
  put32(block, 5);
  put32(block, (700u << 16) | 900u);
  Bytes level(100, 0);
  block.insert(block.end(), level.begin(), level.end());
  return block;
}

// The blocks of battle control, each behind the byte that picks its owner: a world clock of an
// empty weather queue, a player table of a human and a computer player with an empty module, and a
// referee of no goals; the command bar's tag.
std::vector<Bytes> save_blocks_seeds() {
  Bytes clock{0, 'H', 'e', 'x', 'G', 'l', 'o', 'b', 's', 0};
  clock.resize(clock.size() + 20300, 0);
  Bytes players{1, 'P', 'L', 'A', 'Y', 'E', 'R', 'D', 'A', 'T', 'A'};
  put32(players, 2);
  for (uint32_t p = 0; p < 4; ++p) {
    put32(players, p < 2 ? 100 + p : 0);
    put32(players, p < 2 ? p : 0);
    put32(players, p == 0 ? 1 : p == 1 ? 3 : 0);
  }
  for (int i = 0; i < 16; ++i) put32(players, i % 5 == 0 ? 2 : 1);
  for (char c : std::string("KI_MODUL")) players.push_back(static_cast<uint8_t>(c));
  for (int i = 0; i < 9 + 3; ++i) put32(players, 0);  // the module's state, then three empty lists
  Bytes referee{2, 'S', 'C', 'H', 'I', 'R', 'I'};
  referee.resize(referee.size() + 30626, 0);
  const Bytes commandBar{3, 'B', 'A', 'L', 'K', 'M', 'E', 'N', 'U'};
  return {clock, players, referee, commandBar};
}

// A troop's orders as the interface writes them: a walk and a run waypoint, a patrol of two points,
// an attack, a passive defence and a flag, then a crossing the drawing does not know.
Bytes troop_orders_seed() {
  Bytes b;
  const auto op = [&b](uint8_t code, std::initializer_list<int> operands) {
    b.push_back(code);
    for (int v : operands) put16(b, static_cast<uint16_t>(v));
  };
  op(1, {5, 6});
  op(1, {~7, ~2});
  op(2, {2, 1, 1, 9, 1});
  op(123, {4, 4, -1});
  b.push_back(124);
  b.push_back(1);
  for (int v : {6, 2, 3}) put16(b, static_cast<uint16_t>(v));
  op(125, {});
  op(120, {1, 3, 3, 2, 0});
  b.push_back(0);
  return b;
}

// Event code: a time test with its jump, a move, a label, and mission instructions (goals, an
// info text, alliances, scroll bounds).
Bytes microcode_seed() {
  Bytes b;
  const auto op = [&b](uint8_t code, std::initializer_list<int> operands) {
    b.push_back(code);
    for (int v : operands) put16(b, static_cast<uint16_t>(v));
  };
  op(28, {1});     // TEST:ZEIT> 1
  op(252, {11});   // IF_JUMP to the label
  op(1, {~5, 4});  // GOTO, running
  op(254, {});     // LABEL 1
  b.push_back(1);
  op(35, {1, 2});            // SIEG_START_PRIMAER
  op(39, {7});               // TOETE_EINHEIT
  op(58, {4, 3});            // DING_RETTEN
  op(56, {1, 30});           // ZEIT_LIMIT
  op(133, {1, 0, 0, 1, 0});  // INFO_TEXT
  for (char c : std::string("Halten")) b.push_back(static_cast<uint8_t>(c));
  b.push_back(0);
  op(134, {});
  op(112, {1, 3});         // BUENDNIS_ZWISCHEN
  op(137, {1, 1, 6, 6});   // SCROLL_BEREICH
  op(2, {2, 1, 1, 3, 3});  // PATROUILLE of two points
  op(253, {0});            // JUMP to the start
  b.push_back(0);
  return b;
}

// Frames of damage messages: a type byte, a length byte and int32 words (a blow, a kill, ammunition,
// an item use, hits on cell objects and on the structure, a gate order, one frame cut short).
// The start of a save file: the version tag, then the section tags in a battle's or a campaign's
// order with short bodies; the last byte tells the target which kind of load to run.
Bytes save_game_seed(bool campaign) {
  Bytes b;
  const auto tag = [&b](const char* text) {
    const std::string padded = (std::string(text) + std::string(10, ' ')).substr(0, 10);
    b.insert(b.end(), padded.begin(), padded.end());
  };
  tag("VER 01.00");
  b.back() = 0;
  if (campaign) {
    tag("SAVEKAMP  ");
    put32(b, 0);
  } else {
    tag("SAVEMAP   ");
    for (uint32_t v : {16u, 16u, 0u}) put32(b, v);
    tag("SAVEUNITS ");
    put32(b, 0);
  }
  tag("SAVEDONE  ");
  b.push_back(campaign ? 1 : 0);
  return b;
}

Bytes damage_frames_seed() {
  Bytes b;
  const auto frame = [&b](uint8_t type, std::initializer_list<uint32_t> words) {
    b.push_back(type);
    b.push_back(static_cast<uint8_t>(4 * words.size()));
    for (uint32_t w : words) put32(b, w);
  };
  frame(9, {0, 4, 15});
  frame(9, {0xffffffff, 5, 30});
  frame(13, {1, 7, 2});
  frame(19, {8, 0xffffffff});
  frame(36, {0, 0, 43});
  frame(38, {1, 3 * 16 + 3, 20});
  frame(26, {40, 8, 8, 8 * 16 + 8});
  frame(27, {0, 1});
  frame(5, {1, 0x30, 8, 8});                                         // a casting of troop 1, ability 2, at cell (8, 8)
  frame(37, {5, 5, 120, 5 * 16 + 6, 6 * 16 + 6, 0xffffffff, 2, 0});  // a bridge step
  frame(39, {3, 3, 240, 3 * 16 + 4, 2 * 16 + 3, 2 * 16 + 4, 0, 1});  // a tower done
  b.insert(b.end(), {9, 12, 1, 0});
  return b;
}

// Messages of the in-game protocol: type, flags (bit 0 connection, bit 1 host), 16-bit length,
// little-endian words; a join on the host, seat messages, battle messages of troops 0..2 and a few
// out of range.
Bytes gamecom_frames_seed() {
  Bytes b;
  const auto frame = [&b](uint8_t type, uint8_t flags, const Bytes& payload) {
    b.insert(b.end(), {type, flags, static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8)});
    b.insert(b.end(), payload.begin(), payload.end());
  };
  const auto words = [](std::initializer_list<uint32_t> list) {
    Bytes w;
    for (uint32_t v : list) put32(w, v);
    return w;
  };
  frame(0, 2, {0});          // WILL_MITSPIELEN on the host
  Bytes check = words({0});  // LEVEL_CHECK of size 0
  check.resize(124, 'a');
  check[123] = 0;
  for (uint32_t v : {0xffffffffu}) put32(check, v);
  frame(34, 2, check);
  frame(3, 0, {1, 4});                                                // NEW_STATUS
  frame(16, 0, {1, 0, 0, 0, 'h', 'i', 0});                            // CHAT_LINE
  frame(15, 0, words({1, 1, 0xffffffff}));                            // UNIT_BEFEHL walk, troop 1
  frame(12, 0, words({0, 1, 2, 0xffffffff, 0, 0}));                   // SET_FORM
  frame(11, 0, words({1, 4, 4, 2, 3, 1}));                            // MAKE_FIRE
  frame(55, 0, words({2, 46}));                                       // ITEM_FOUND of gold
  frame(56, 0, words({2, 5}));                                        // DROP_ITEM
  frame(18, 0, words({4, 4, 70000, 0}));                              // DEL_HASCH of an object out of range
  frame(24, 0, words({3000, 10, 1, 5, 90, 90, 5, 20, 20, 0, 0, 0}));  // SYNC_UHRZEIT
  Bytes force = words({1});                                           // FORCE_UNITTO of 21 figures
  force.resize(212, 0);
  force[4] = 1;
  force[10] = 21;
  frame(23, 0, force);
  frame(4, 0, {0});                        // START_GAME
  frame(51, 0, {1, 0, 0, 0, 1, 0, 0, 0});  // DO_TOGGLE_PAUSE on
  frame(33, 0, words({9}));                // BIN_WEG of seat 9
  return b;
}

// Frames of summoned troops and burning cells: type, host bit, length, little-endian words.
Bytes summon_frames_seed() {
  Bytes b;
  const auto frame = [&b](uint8_t type, uint8_t host, std::initializer_list<uint32_t> words) {
    b.push_back(type);
    b.push_back(host);
    b.push_back(static_cast<uint8_t>(4 * words.size()));
    for (uint32_t w : words) put32(b, w);
  };
  frame(41, 1, {110, 3, 5, 5, 0, 7});
  frame(42, 1, {4, 4, 4 * 16 + 4, 1});
  frame(42, 0, {6, 6, 6 * 16 + 6, 1});
  // Two variant spirits (count -2) of troop 9 at (8, 8) and (9, 9), figures 900 and 901.
  b.insert(b.end(), {54, 1, 4 * 33});
  for (uint32_t w : {9u, 0u, 0xfffffffeu}) put32(b, w);
  const uint32_t placed[3][2] = {{8, 9}, {8, 9}, {900, 901}};  // rows, columns, figures
  for (const auto& list : placed)
    for (int i = 0; i < 10; ++i) put32(b, i < 2 ? list[i] : 0);
  // The least count a word holds.
  b.insert(b.end(), {54, 1, 4 * 33});
  for (uint32_t w : {10u, 0u, 0x80000000u}) put32(b, w);
  for (int i = 0; i < 30; ++i) put32(b, 0);
  return b;
}

template <class Record>
Bytes record_bytes(const Record& r) {
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return Bytes(p, p + sizeof r);
}

// One unit type: a troop of one figure whose slot 0 names a six-direction animation of graphic 0.
Bytes editor_unit() {
  Troop t{};
  std::strcpy(t.name, "Speer");
  t.figureCount = 1;
  Figure f{};
  f.classLetter = 'a';
  f.anims[0].raw = 1;
  fmt::AnimationRecord a{};
  a.directions = 6;
  a.animationId = 7;
  a.frameCounts[0] = 1;
  Bytes out = record_bytes(t);
  put16(out, 1);
  const Bytes figure = record_bytes(f), anim = record_bytes(a);
  out.insert(out.end(), figure.begin(), figure.end());
  put16(out, 0);
  out.insert(out.end(), anim.begin(), anim.end());
  return out;
}

// The editor's archives: "art_grf" with a chained and a plain sprite, one tile of two pieces, one
// object, one unit type, an extra unit with its own graphics block.
// A unit archive of a plain type, a hero and a 21-figure type, and a unit file with one sprite.
// The level list's cache of two words, a level without its information block and one with it, and
// a unit archive of one realm-1 regiment.
Bytes level_list_seed() {
  Bytes cache;
  put32(cache, 0x01000001);
  put32(cache, 0x00010104);
  Bytes bare;
  put16(bare, 120);
  put16(bare, 80);
  Bytes withInfo = bare;
  withInfo.resize(withInfo.size() + 2100, 0);
  uint8_t* info = withInfo.data() + 4;
  std::memcpy(info, "Wald", 4);
  info[2000] = 4;
  info[2003] = 2;
  info[2070] = 1;
  std::memcpy(info + 2095, "INFO", 5);
  Bytes unit(509, 0);
  std::memcpy(unit.data(), "Speertraeger", 12);
  unit[160] = 1;
  unit[171] = 6;
  unit[225] = 10;
  Bytes key;
  put32(key, 0);
  put32(key, 509);
  put32(key, 400);  // a record that runs past the data file's end
  put32(key, 509);
  return parts({cache, bare, withInfo, key, unit});
}

Bytes unit_type_seed() {
  UnitType plain;
  plain.figures.resize(3);
  UnitType hero;
  hero.figures = {UnitFigure{'q', 0, {0, 1}, {2}}};
  UnitType crowd;
  crowd.figures.resize(21);
  std::vector<ArchiveEntry> entries;
  for (const UnitType* u : {&plain, &hero, &crowd}) entries.push_back({"", unit_entry_bytes(*u), true});
  const ArchiveImage archive = build_archive(entries, false);
  UnitType file;
  file.figures.resize(2);
  file.sprites = {Bytes(24, 7)};
  return parts({key_bytes(archive.keys), archive.data, unit_file_bytes(file)});
}

Bytes editor_archives_seed() {
  const ArchiveImage art = build_archive({{"GRAPHIC  ", sprite(8, 3, true)}, {"GRAPHIC  ", sprite(4, 2, false)}}, true);
  fmt::PatchEntry patch{};
  patch.libNumber = 10;
  patch.frameCount = 2;
  patch.frames[1] = 1;
  patch.setWord = 1u << 16 | 1u;
  fmt::ObjectEntry object{};
  object.libNumber = 500;
  object.frameCount = 1;
  object.frames[0] = 1;
  const ArchiveImage patches = build_archive({{"", record_bytes(patch), true}}, false);
  const ArchiveImage objects = build_archive({{"", record_bytes(object), true}}, false);
  const ArchiveImage units = build_archive({{"", editor_unit(), true}}, false);
  Bytes extra = editor_unit();
  extra.resize(extra.size() + fmt::kExtraUnitGapBytes);
  const Bytes graphic = sprite(4, 2, false);
  put32(extra, static_cast<uint32_t>(extra.size() + 8));
  put32(extra, static_cast<uint32_t>(graphic.size()));
  extra.insert(extra.end(), {'G', 'R', 'A', 'P', 'H', 'I', 'C', ' ', ' ', 0});
  extra.insert(extra.end(), graphic.begin(), graphic.end());
  return parts({key_bytes(art.keys), art.data, key_bytes(patches.keys), patches.data, key_bytes(objects.keys),
                objects.data, key_bytes(units.keys), units.data, extra});
}

// .MAP documents over the fuzz target's tables: a placed three-piece tile, objects, two troops of
// unit type 0 with events, a tile event, victory texts and the global microcode, in each form.
std::vector<Bytes> map_document_seeds() {
  MapDescription d(5, 4);
  for (int k = 0; k < 3; ++k) {
    d.cell(1 + k, 1).tile = static_cast<int16_t>(k == 0 ? 40 : -40);
    d.cell(1 + k, 1).pieceOffset = k;
    d.cell(1 + k, 1).groupId = 3;
  }
  d.cell(0, 0).objects[0] = 520;
  d.cell(0, 0).objects[1] = 500;
  d.cell(0, 0).objectCount = 2;
  d.cell(0, 0).overlays[0] = 1;
  d.cell(0, 0).overlayCount = 1;
  d.cell(4, 3).effect = 2;
  d.cell(4, 3).tileEvent = 0;
  d.events = {{1, 2, 0, 0}, {7, 3, 0, 0}, {106, 1, 0, 0}};
  for (int t = 0; t < 2; ++t) {
    MapTroop troop;
    troop.column = 2 * t;
    troop.row = 3;
    troop.slot = 1 - t;
    troop.formation = t == 0 ? 8 : 2;
    troop.facing = t + 1;
    troop.event = 1 + t;
    troop.name = "Trupp";
    d.troops.push_back(troop);
  }
  d.victoryTexts[0] = "Sieg";
  d.microcode = "WARTE 1";
  return {map_document_bytes(MapForm::current, d), map_document_bytes(MapForm::slotless, d),
          map_document_bytes(MapForm::oldest, d)};
}

// The editor's text tables (one text for all) and its two record files.
Bytes editor_tables_seed() {
  const Bytes tables = text(
      "n Boden_Gras\r\n10\r\n10 Wi1 12r 11 // Rand\r\n11 Wi2 12l\r\n3000;1;Fluss\r\n"
      "Feuer;10;1;2;-1\r\nNormal;0\r\nGras;Gr;60;160;40;1\r\n");
  Bytes tileInfo;
  for (uint32_t lib : {10u, 11u}) {
    put32(tileInfo, lib);
    put32(tileInfo, 0x00020103);
    put32(tileInfo, 0);
    tileInfo.insert(tileInfo.end(), {4, 1, 0, 0, 0xFF});
  }
  Bytes objectInfo(2 * sizeof(fmt::ObjectTypeRecord), 0);
  objectInfo[sizeof(fmt::ObjectTypeRecord) + 1912] = 1;
  std::vector<Bytes> files(12, tables);  // every text table gets the lines of all
  files.push_back(tileInfo);
  files.push_back(objectInfo);
  return parts(files);
}

}  // namespace

bool write_fuzz_seeds(const std::string& dir) {
  const std::string scratch = (fs::path(dir) / ".scratch").string();
  std::error_code ec;
  fs::create_directories(scratch, ec);
  std::map<std::string, std::vector<Bytes>> seeds;

  const ArchiveImage art = build_archive({{"GRAPHIC  ", sprite(8, 3, true)},
                                          {"GRAPHIC  ", sprite(4, 2, false)},
                                          {"", {}, false},
                                          {"SND", sound_entry(40)}},
                                         true);
  seeds["fuzz_archive"] = {parts({key_bytes(art.keys), art.data})};

  seeds["fuzz_script"] = {
      text(script_text({"// units", "LOOP:1-3", "NAME*: \"Unit *\" *+10 */2", "LOOP_END", "LOOP2:5-1-2-3", "ROW#: 3~4",
                        "LOOP2END", "JUMP:END", "skipped", "END here", "save=($SAVE)\\x.gh2"})),
      text(script_text({"LOOP2:1-2", "LOOP:1-2", "#*", "LOOP_END", "LOOP2END", "a##Mixed## b", "\t\ttab"}, false))};

  seeds["fuzz_anim_script"] = {text(script_text({"GlobalBink: 0, intro.bik",
                                                 "Pic: bink,0,3",
                                                 "Move: 10,20,30,40",
                                                 "Scale: 1,1,2,2",
                                                 "Rotation: 0,6.28",
                                                 "Blend: 0,1",
                                                 "Time: 0,1000",
                                                 "PicEnd:",
                                                 "Setmap: 100,50,0",
                                                 "Scrollmap: 400,300,500,2000",
                                                 "Dots:",
                                                 "DotList: 0,0;100,0;100,-80",
                                                 "Time: 0,900",
                                                 "DotsEnd:",
                                                 "3DO: 3, a.obj",
                                                 "Move: 0,0,1.5,0,0,-2",
                                                 "Rot: 0,0,0,0,6.28,0",
                                                 "F_Orto",
                                                 "3DO_ENDE",
                                                 "Sound: logo.wav,127,0",
                                                 "PicPerm: 7",
                                                 "Move: 1,2,3,4",
                                                 "PicEnd:"}))};

  seeds["fuzz_text_table"] = {
      text(lng_text({{"TITEL", "Die Schlacht"}, {"M1", "Erste Zeile"}, {"LANG", std::string(300, 'x')}})),
      text("LOOP:1-4\r\nT*: ##Text *##\r\nLOOP_END\r\nMULTI: ##first\r\nsecond\r\nend##\r\n")};

  const ArchiveImage sounds = build_archive({{"", sound_entry(64), true}, {"", sound_entry(32), true}}, false);
  seeds["fuzz_sound_list"] = {
      parts({text("Feuer:0,90; 1\r\nWind:1,40\r\nWasser:0\r\nWald:1\r\nWaldNacht:0,12\r\nLOOP:0-1\r\nHoele:*\r\n"
                  "LOOP_END\r\n"),
             key_bytes(sounds.keys), sounds.data})};

  Bytes adpcm = {0, 0, 10, 0};
  for (int i = 0; i < 60; ++i) adpcm.push_back(static_cast<uint8_t>(i * 29));
  seeds["fuzz_samples"] = {parts({{64, 0, 0, 0}, wav_bytes(22050, 200)}), parts({{0, 2, 0, 0}, mp3_frames(3)}),
                           parts({{32, 0, 0, 0}, adpcm})};

  const Bytes drawAt = {20, 0, 10, 0, 0, 0, 0, 0, 255, 0, 127, 0, 0, 1, 31};
  const Bytes cutAt = {2, 0, 0xFE, 0xFF, 8, 0, 4, 0, 40, 0, 60, 0, 1, 9, 5};
  seeds["fuzz_sprite"] = {parts({drawAt, sprite(8, 5, true)}), parts({cutAt, sprite(12, 9, false)})};

  // A standing animation of 6 directions over six entries: two sound sprites, one whose 3000 rows
  // reach past its entry, an empty one, then the sound ones again; 12 directions of 2 frames next.
  Bytes overlong;
  for (uint16_t w : {4, 3000, 0, 0, 0, 0, 0, 0, 0xfff0}) put16(overlong, w);
  const std::vector<Bytes> frameEntries = {sprite(8, 5, true),  sprite(12, 9, false), overlong, {},
                                           sprite(6, 3, false), sprite(8, 5, true)};
  Bytes standing = {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 10, 20, 0, 1, 2, 3, 4, 5};
  Bytes twelve = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 250, 5};
  for (int k = 0; k < 24; ++k) twelve.push_back(static_cast<uint8_t>(k));
  std::vector<Bytes> standingParts = {standing}, twelveParts = {twelve};
  standingParts.insert(standingParts.end(), frameEntries.begin(), frameEntries.end());
  twelveParts.insert(twelveParts.end(), frameEntries.begin(), frameEntries.end());
  seeds["fuzz_frame_table"] = {parts(standingParts), parts(twelveParts)};

  seeds["fuzz_event_language"] = {
      parts({text("GOTO:3,4\nLABEL:1\nP:1,2-3,4\nFORMATION:KEIL\nFEUER\nIJ:1\nSCHUSS:1,2-3,4\nMUNITION:NORMAL\n"
                  "ZEIT_LIMIT:1,30\nTEST:NC:3\nINFO_TEXT:1,2,0,1,0\nSieg\nINFO_TEXT_ENDE\nJUMP:1\nTEXT_START:\nab\n\n"),
             {1, 3, 0, 4, 0, 254, 1, 18, 6, 4, 0, 253, 5, 0, 50, 4, 0, 'a', '\n', 0, 0}})};
  seeds["fuzz_editor_ini"] = {text("c:\\maps\r\nc:\\bib\r\nc:\\level\r\nc:\\bilder\r\n1\r\n1\r\n0\r\n1\r\n1\r\n"
                                   "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0x0a\r\n010\r\n2\r\n"),
                              text("d:\\karten\nnur eine Zeile")};
  seeds["fuzz_registry"] = {parts({text("[SOFTWARE\\Velmora Software GmbH\\Grimhold 2]\nGH2_VOL_MUS=dword:00000050\n"
                                        "GH2_GRF=sz:\"c:\\\\Grimhold\\\\grf\"\nKGR4=hex:01,00,ff\nOther=hex(7):41,00\n"
                                        "[SOFTWARE\\Andere%5d]\nA%3dB=sz:\"x\\ty\\xe4\"\n"),
                                   text("SOFTWARE\\Velmora Software GmbH\\Grimhold 2"), text("Other")})};

  seeds["fuzz_jpeg"] = {jpeg(16, 8, 3), jpeg(9, 5, 1)};
  seeds["fuzz_net_names"] = {parts({text("127.0.0.1"), {127, 0, 0, 9}}), parts({text("0x7f.1 rest"), {10, 1, 2, 3}}),
                             parts({text("game.server"), {1, 2, 3, 4}}), parts({text("auth"), {}})};
  seeds["fuzz_net_frames"] = net_frame_seeds();
  seeds["fuzz_bmp"] = {bmp(4, 3, 24, 0, 0), bmp(5, 2, 8, 4, 0), bmp(3, 3, 16, 0, 3), bmp(9, 2, 1, 2, 0)};

  const std::string zipScratch = (fs::path(scratch) / "seed.zip").string();
  seeds["fuzz_update_zip"] = {zip_of({"readme.txt", "data/levels/one.gh2", "Data\\two.txt"}, zipScratch)};
  fs::remove(zipScratch, ec);
  seeds["fuzz_update_zip"].push_back(zip_of({"ok.txt", "../outside.txt", "/abs.txt", "c:\\drive.txt"}, zipScratch));

  TestVideo video;
  video.width = 16;
  video.height = 8;
  video.frames = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  video.soundSamples = 2205;
  const std::string videoScratch = (fs::path(scratch) / "seed.avi").string();
  Bytes videoBytes;
  if (write_test_video(videoScratch, video)) plat::read_file(videoScratch, videoBytes);
  seeds["fuzz_video"] = {videoBytes};

  seeds["fuzz_troops"] = {troop_seed()};
  seeds["fuzz_microcode"] = {microcode_seed()};
  seeds["fuzz_troop_orders"] = {troop_orders_seed()};
  // Two marker masks: one of the game's (stored bottom-up) and a top-down one with 16-bit colours.
  demodata::MaskPicture topDown;
  topDown.width = 3;
  topDown.height = 2;
  topDown.pixels = {0, 1, 2, 2, 1, 0};
  topDown.colours = {0x7FFF, 0, 0x1F};
  topDown.entryBits = 16;
  seeds["fuzz_marker_mask"] = {demodata::mask_tga_bytes(demodata::marker_mask_picture(186)),
                               demodata::mask_tga_bytes(topDown)};
  seeds["fuzz_effect_save"] = {effect_save_seed()};
  seeds["fuzz_save_blocks"] = save_blocks_seeds();
  seeds["fuzz_campaign_block"] = {campaign_block_seed()};
  seeds["fuzz_campaign_script"] = {campaign_script_seed()};
  seeds["fuzz_level"] = level_seeds();
  seeds["fuzz_menu_script"] = {parts(menu_script_seed_parts(false)), parts(menu_script_seed_parts(true))};
  seeds["fuzz_level_list"] = {level_list_seed()};
  seeds["fuzz_damage_messages"] = {damage_frames_seed()};
  seeds["fuzz_summon_messages"] = {summon_frames_seed()};
  seeds["fuzz_gamecom_receive"] = {gamecom_frames_seed()};
  // Own settings of a game of three (the defaults with allies and groups set), and a record of 0xFF.
  Bytes settings(134, 0);
  settings[1] = 0xE8;
  settings[2] = 0x03;
  for (size_t i : {3u, 28u, 29u}) settings[i] = 1;
  for (size_t i = 0; i < 3; ++i) {
    settings[10 + i] = static_cast<uint8_t>(1 + i);
    settings[13 + 2 * i] = 100;
    settings[19 + 2 * i] = 20;
    settings[25 + i] = 0x7F;
    settings[32 + i] = static_cast<uint8_t>(1u << i);
    settings[131 + i] = static_cast<uint8_t>(i % 2);
  }
  seeds["fuzz_game_settings"] = {parts({settings, {3, 3, 1}}), parts({Bytes(134, 0xFF), {255, 255, 255}})};
  seeds["fuzz_netforum_dispatch"] = netforum_seeds();
  seeds["fuzz_netforum_server"] = netforum_server_seeds();
  // Two mails, one with a text line that looks like a record head (written escaped), and one file
  // with CR LF line ends and a record cut off after its sender.
  seeds["fuzz_mailbox"] = {
      text("#TOPIC\nGruss\n#VON\nVolker\n#TEXT\nZeile\n##TOPIC\n#TOPIC\nZwei\n#VON\nHagen\n#TEXT\n"),
      text("vorher\r\n#TOPIC\r\nAW: x\r\n#VON\r\nEtzel\r\n")};
  seeds["fuzz_save_game"] = {save_game_seed(false), save_game_seed(true)};
  // The troop scan at slot 12 of class 1, the classes last at 11 and at the table's end, AI toggle 0.
  Bytes scan;
  for (uint32_t v : {12u, 1u, 11u, 800u, 0u}) put32(scan, v);
  seeds["fuzz_control_scan"] = {scan};
  seeds["fuzz_unit_type"] = {unit_type_seed()};
  seeds["fuzz_editor_archives"] = {editor_archives_seed()};
  seeds["fuzz_editor_tables"] = {editor_tables_seed()};
  seeds["fuzz_map_document"] = map_document_seeds();
  // A library of two one-cell items: tile 1 at the centre, tile 2 one row down with overlay 2 and
  // object 500; a count, two entries, then the cells.
  Bytes library{2, 0, 0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0};
  library.resize(library.size() + 256, 0);
  for (size_t c = 0; c < 2; ++c) {
    uint8_t* cell = &library[17 + c * 128];
    cell[0] = static_cast<uint8_t>(c);      // dx
    cell[2] = static_cast<uint8_t>(c);      // dy
    cell[4] = static_cast<uint8_t>(1 + c);  // tile
    cell[6] = cell[7] = 0xFF;               // no piece
  }
  library[17 + 128 + 8] = 2;  // overlay 2
  library[17 + 128 + 20] = 1;
  library[17 + 128 + 54] = 500 & 0xFF;  // object 500
  library[17 + 128 + 55] = 500 >> 8;
  library[17 + 128 + 114] = 1;
  // The ".PAT" file: the window rectangle, then the two entries; its companion: the cells.
  Bytes pat;
  for (uint32_t v : {10u, 20u, 210u, 320u}) put32(pat, v);
  pat.insert(pat.end(), library.begin() + 1, library.begin() + 17);
  seeds["fuzz_user_library"] = {parts({pat, Bytes(library.begin() + 17, library.end())})};
  seeds["fuzz_book_page"] = {text("~ZDas_Buch~L Ein Satz.ohne Leerzeichen; <Karte,buch.txt,Seite2> und ~Y120~Rrechts"),
                             text("~Y7<a,b>~z~L~y")};
  // A book of three pages (layout, video, positions, a text over two lines with a link, subject
  // pictures), turned by every kind of step; and one whose text has no closing quote.
  const TestBook book{
      {"GRF:10,10,400", "Bink:buch.bik", "GRF:1,2"},
      {{"0 Erste",
        {"GPOS:100,100", "NPOS:300,50", "GRF:401", "Name:\"\xD6lm\xFChle\"", "TPOS:100,200,500,400", "BILD:BinkFrame2"},
        "Zeile eins\r\n~Zzwei <Orks,orks.txt,1 Zwei>"},
       {"1 Zwei", {"BILD:stein.tga", "Name:<KEY>"}, std::nullopt},
       {"2 Drei", {"TPOS:1,2"}, std::string(300, 'w')}}};
  seeds["fuzz_book_file"] = {parts({text(book_text(book)), Bytes{0, 0, 1, 2, 3, 7, 0, 0, 0, 1, 41}}),
                             parts({text("Layout:\r\nENDE\r\nSeite:1\r\nTEXT:\"offen\r\nENDE\r\n"), Bytes{0, 1}})};

  TestTga tga;
  tga.width = 5;
  tga.height = 3;
  tga.pixels = {1, 1, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 8, 8, 9};
  Bytes raw{0}, rle{0}, deep{0}, cache{1, 4, 0, 4, 0}, member{2};
  const Bytes rawTga = tga_bytes(tga);
  raw.insert(raw.end(), rawTga.begin(), rawTga.end());
  tga.runLength = true;
  const Bytes rleTga = tga_bytes(tga);
  rle.insert(rle.end(), rleTga.begin(), rleTga.end());
  tga.depth = 32;
  const Bytes deepTga = tga_bytes(tga);
  deep.insert(deep.end(), deepTga.begin(), deepTga.end());
  cache.resize(5 + 4 * 4 * 2, 0x5A);
  const Bytes memberBytes = texture_member(8, 4, 3, -2, std::vector<uint16_t>(32, 0xF123));
  member.insert(member.end(), memberBytes.begin(), memberBytes.end());
  seeds["fuzz_texture"] = {raw, rle, deep, cache, member};

  TestMesh model = one_triangle();
  model.positions.push_back({1, 1, 1});
  model.uvs.push_back({1, 1});
  model.faces.push_back({1, 3, 2, 0});
  seeds["fuzz_mesh_asc"] = {text(asc_text(model))};
  seeds["fuzz_mesh_obj"] = {text(obj_text(model))};
  model.materials = {{}, {}};
  model.faceMaterials = {1, 0};
  seeds["fuzz_mesh_x"] = {text(x_text(model)), XWriter().mesh(model).bytes, XWriter("bin ", "0064").mesh(model).bytes};
  Bytes meshCache;
  for (uint32_t v : {3u, 3u, 1u, 0u}) put32(meshCache, v);
  meshCache.resize(16 + 3 * 32, 0);
  for (uint16_t i : {0, 1, 2}) put16(meshCache, i);
  seeds["fuzz_mesh_cache"] = {meshCache};

  bool ok = true;
  for (const auto& [target, list] : seeds) {
    const fs::path folder = fs::path(dir) / target;
    fs::create_directories(folder, ec);
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].empty()) {
        std::fprintf(stderr, "no seed %zu for %s\n", i, target.c_str());
        ok = false;
        continue;
      }
      ok = write_bytes((folder / ("seed_" + std::to_string(i))).string(), list[i]) && ok;
    }
  }
  fs::remove_all(scratch, ec);
  return ok;
}

}  // namespace testdata
