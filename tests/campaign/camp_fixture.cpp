/*
 * Builds the surroundings the camp tests run in and takes them down again: generated archives,
 * heaps, cached labels and a text recorder. Setup writes the archives, makes their folder the
 * current one and opens the unit archive by its bare name. Units are added later, each with a
 * troop of its own; the first one also brings the level heap and the graphics archive if they are
 * not there yet. Helpers read back pixels and texts. A typist thread feeds keys to a modal dialog
 * through the shared input words while the test's thread runs that dialog.
 */
#include "camp_fixture.h"

#include <chrono>
#include <cstring>

#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/init_globals.h"
#include "core/text_table.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/system_command.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "render/primitives/palette_banks.h"
#include "testdata/menu_files.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "testdata/unit_files.h"

namespace camptest {

namespace {

// The table has two blocks, and in each the first bank gets the colour while the other banks stay
// 0.
std::vector<uint8_t> colour_table(uint16_t colour, size_t bytes = 2 * kPaletteBanksBytes) {
  std::vector<uint8_t> table(bytes, 0);
  for (size_t block : {size_t{0}, size_t{kPaletteBanksBytes}}) {
    // The check against the table's length lets a short table end early instead of being written
    // past its end.
    for (size_t i = 0; i < kPaletteBankBytes && block + i + 1 < bytes; i += 2) {
      // The low byte goes first: 0x1234 would be stored as 0x34, 0x12.
      table[block + i] = static_cast<uint8_t>(colour);
      table[block + i + 1] = static_cast<uint8_t>(colour >> 8);
    }
  }
  return table;
}

// A solid rectangle, so a probe need not hit a particular spot inside it. The hot point is the
// point of the picture that lands on the drawing position.
testdata::ArchiveEntry picture(int width, int height, int hotX = 0, int hotY = 0) {
  testdata::SpriteShape shape;
  shape.width = width;
  shape.height = height;
  shape.hotX = hotX;
  shape.hotY = hotY;
  return {"GRAPHIC  ", testdata::solid_sprite(shape, 2), true};
}

std::map<int, testdata::ArchiveEntry> menu_entries() {
  std::map<int, testdata::ArchiveEntry> e;
  e[0] = {"GRAPHIC  ", colour_table(kMenuColour), true};
  e[250] = picture(1024, 768);
  // The negative hot point moves the picture right and down: drawn at x 0, its left edge lands at
  // 0 - (-520) = 520.
  e[251] = picture(480, 400, -kCardX, -kCardY);
  for (int n : {173, 175, 399, 253, 400, 401, 402, 181, 4}) e[n] = picture(10, 10);
  for (int n = 152; n <= 157; ++n) e[n] = picture(24, 24);
  for (int n = 164; n <= 169; ++n) e[n] = picture(238, 84);
  for (int n = 255; n <= 260; ++n) e[n] = picture(16, 16);
  e[179] = picture(112, 74);
  e[8100] = picture(100, 135);
  for (int id : {5, 20, 37}) e[1600 + id] = picture(40, 30);
  return e;
}

// The record is written at raw byte offsets, defaults first, and the special types then overwrite
// them. Type 3 keeps the defaults: worth 103, 20 hit points, one figure.
testdata::UnitType unit_type(int n) {
  testdata::UnitType u;
  const std::string name = n == kRegiment ? "Speertr\344ger" : n == kHero ? "Held" : "Typ" + std::to_string(n);
  testdata::put_text(u, 0, name);
  testdata::put8(u, 160, 1);
  testdata::put16(u, 225, static_cast<uint16_t>(100 + n));
  testdata::put16(u, 227, 20);
  int count = 1;
  if (n == kRegiment) {
    testdata::put16(u, 225, 200);
    testdata::put16(u, 227, 40);
    count = 6;
  } else if (n == kCavalry) {
    testdata::put8(u, 164, 162);
    count = 4;
  } else if (n == kHero) {
    testdata::put8(u, 163, 20);
    testdata::put16(u, 225, 300);
    testdata::put16(u, 227, 200);
  } else if (n == kKnight) {
    testdata::put8(u, 163, 20);
    // The knight makes its figure here to set the class letter; the fill at the end then leaves it
    // alone.
    u.figures.resize(1);
    u.figures[0].classLetter = 'q';
  } else if (n == kBigFigure) {
    u.anim = [](int, int) {
      testdata::UnitAnim a;
      // Graphic 41 is the first of the 60 x 200 pictures that write_unit_graphics puts into the
      // archive.
      a.firstFrameId = 41;
      return a;
    };
  }
  testdata::put8(u, 171, static_cast<uint8_t>(count));
  if (u.figures.empty()) u.figures.resize(static_cast<size_t>(count));
  return u;
}

}  // namespace

void CampTest::SetUp() {
  DisplayTest::SetUp();
  ASSERT_EQ(create(1024, 768, 1), 1);
  generalHeap = plat::heap_create();
  mapWidth = mapHeight = 40;
  // Taken before the current folder changes, so that TearDown can return to it.
  startDir = std::filesystem::current_path();
  const std::filesystem::path data = home.drive_c() / "data";
  std::filesystem::create_directories(data);
  ASSERT_TRUE(testdata::write_menu_archive(data.string(), menu_entries()));
  std::vector<testdata::ArchiveEntry> units;
  // A type's number is its entry's index, so the entries run from 0 to 40 without a gap.
  for (int n = 0; n <= 40; ++n) units.push_back({"", testdata::unit_entry_bytes(unit_type(n)), true});
  ASSERT_TRUE(
      testdata::write_archive((data / "new_unit.dat").string(), (data / "new_unit.key").string(), units, false));
  // open_lib gets bare file names, so the folder must be current before the first archive is
  // opened.
  ASSERT_TRUE(plat::set_current_dir("c:\\data"));
  write_unit_graphics(2 * kPaletteBanksBytes);
  open_lib(&unitLib, "new_unit.dat", "new_unit.key", 0);
  use_menu_colours();
  // Each test's texts in empty caches (a full cache replaces its entries in the same tick one by one).
  lngTable1.shortCount = lngTable2.shortCount = 0;
  for (auto [key, text] : {std::pair{"NAH_K", "NK"},
                           {"FERN_K", "FK"},
                           {"RUEST_K", "RS"},
                           {"UEBER_K", "UB"},
                           {"INI_K", "IN"},
                           {"MO_K", "MO"},
                           {"MAGIE_K", "MS"},
                           {"FUFA_K", "FU"},
                           {"HP_K", "TP"},
                           {"WERT_K", "WE"},
                           {"NAH_L", "Nahkampf"},
                           {"SPEED_L", "Geschwindigkeit"},
                           {"HP_L", "Trefferpunkte"},
                           {"DING5", "Schwert"},
                           {"DING37", "Stiefel"}}) {
    lngTable1.CacheShort(key, text);
  }
  lngTable2.CacheShort("HTR01", "Fertig");
  plat::gdi::clear_text_calls();
  plat::gdi::text_record(true);
}

void CampTest::TearDown() {
  plat::gdi::text_record(false);
  plat::gdi::clear_text_calls();
  // The resets come before the heaps are destroyed, since the state they clear may still refer to
  // memory in them.
  reset_army_camp();
  reset_screen_state();
  reset_data_state();
  reset_troops_state();
  // The heap is made on demand, so a test without units may have none.
  if (levelHeap) plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  plat::heap_destroy(generalHeap);
  generalHeap = nullptr;
  std::filesystem::current_path(startDir);
  DisplayTest::TearDown();
}

void CampTest::write_unit_graphics(size_t colourBytes) {
  // The archive is closed before its files are replaced; add_unit opens it again when it finds no
  // handle.
  close_lib(&grfmap);
  // The colour table takes entry 0, so the pictures that follow have the entry numbers their loops
  // count.
  std::vector<testdata::ArchiveEntry> entries{{"GRAPHIC  ", colour_table(kUnitColour, colourBytes), true}};
  for (int i = 1; i <= 40; ++i) entries.push_back(picture(20, 30, 10, 29));
  for (int i = 41; i <= 46; ++i) entries.push_back(picture(60, 200, 30, 199));
  const std::filesystem::path data = home.drive_c() / "data";
  ASSERT_TRUE(testdata::write_archive((data / "grf.dat").string(), (data / "grf.key").string(), entries, true));
}

// The returned reference holds only until the roster grows again, since the vector may then move
// its units.
ArmyUnit& CampTest::add_unit(int type, int firstItem, int secondItem) {
  if (!levelHeap) levelHeap = plat::heap_create();
  if (!grfmap) open_lib(&grfmap, "grf.dat", "grf.key", 0);
  const int slot = create_troop(type, CREATE_PICTURE);
  EXPECT_GE(slot, 0);
  ArmyUnit u{};
  u.troopSlot = static_cast<uint16_t>(slot);
  u.unitTypeId = static_cast<uint16_t>(type);
  // 0 stands for no item, so item id 0 cannot be given this way; item 5 is stored as 6.
  u.items[0] = static_cast<uint8_t>(firstItem ? firstItem + 1 : 0);
  u.items[1] = static_cast<uint8_t>(secondItem ? secondItem + 1 : 0);
  if (const Troop* t = troop_at(slot)) {
    // These are copies of the troop as created; a test that changes the troop afterwards does not
    // change them.
    u.alive = t->figureCount;
    u.fullStrength = t->fullStrength;
    u.level = t->level;
  }
  armyCamp.roster.push_back(u);
  return armyCamp.roster.back();
}

std::vector<std::string> CampTest::texts() {
  std::vector<std::string> out;
  for (const plat::gdi::TextCall& c : plat::gdi::recorded_text_calls()) out.push_back(c.text);
  return out;
}

bool CampTest::drawn(const std::string& text) {
  for (const std::string& t : texts())
    if (t == text) return true;
  return false;
}

void CampTest::clear_texts() { plat::gdi::clear_text_calls(); }

uint16_t CampTest::pixel(plat::dd::Surface* surface, int32_t x, int32_t y) {
  uint16_t v = 0;
  // The pitch counts bytes and a pixel takes two, hence the doubled x. The coordinates are not
  // checked and must lie on the surface.
  std::memcpy(&v, surface->pixels() + static_cast<size_t>(y) * surface->pitch() + 2 * static_cast<size_t>(x), 2);
  return v;
}

void CampTest::fill(plat::dd::Surface* surface, uint16_t colour) {
  // Filled row by row, because the pitch may be larger than the visible pixels of a row.
  for (int32_t y = 0; y < surface->height(); ++y) {
    auto* row = reinterpret_cast<uint16_t*>(surface->pixels() + static_cast<size_t>(y) * surface->pitch());
    std::fill(row, row + surface->width(), colour);
  }
}

DialogTypist::DialogTypist(int32_t x, int32_t y, std::vector<int32_t> k)
    : keys(std::move(k)), outer(plat::clock()), polls(outer) {
  plat::input_mouse_to(x, y);
  plat::input_button(0, true);
  // The counting clock is in place before the thread starts, so the dialog's sleeps are counted
  // from the first key on.
  plat::set_clock(&polls);
  thread = std::thread([this] {
    // One limit covers all keys together. It runs on real time, because a test's fake clock may
    // stand still.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto wait = [&limit](auto done) {
      while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
      }
      return true;
    };
    const auto open = [] { return plat::flags_test(uiFlags, UF_MODAL_DIALOG); };
    for (const int32_t key : keys) {
      const bool handed = wait([&] {
        if (!open()) return false;
        // The key is stored before the event is published, so whoever takes the event finds its
        // key.
        lastKey = key;
        // Set anew at each try, because a failed exchange overwrites it with the event it found.
        int32_t none = IE_NONE;
        return inputEvent.compare_exchange_strong(none, IE_KEY);
      });
      // Taken by the dialog's runner; the next poll (its Sleep) comes once the dialog has handled
      // it, unless the key ended the dialog.
      const bool taken = handed && wait([] { return inputEvent.load() != IE_KEY; });
      // Counted after the key is taken, so a higher count means a later poll. The key that ends
      // the dialog may bring no further poll, hence the second way out below.
      const int sleeps = polls.sleeps.load();
      if (!taken || !wait([&] { return polls.sleeps.load() > sleeps || !open(); })) {
        plat::flags_set(threadStop, 1u << SLOT_TIMER);
        return;
      }
    }
  });
}

DialogTypist::~DialogTypist() {
  // The thread uses this object's clock and keys, so it must end before the clock is put back and
  // the members go.
  thread.join();
  plat::set_clock(&outer);
  plat::input_button(0, false);
  // Cleared so that a stop asked for here does not reach later dialogs.
  plat::flags_clear(threadStop, 1u << SLOT_TIMER);
}

}  // namespace camptest
