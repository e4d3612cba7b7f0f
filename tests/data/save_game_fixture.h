// A loaded test level with recording owners of everything a save file holds for other libraries:
// the fixed parts hand out a byte pattern of their own and record what a load gives back; each
// tagged block is its tag and a payload, recognised by its tag, measured and recorded when applied;
// the event table and the terrain colour map are kept here. obj.dat and patch.dat exist (empty), so
// a battle load can rebuild.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "data/hooks.h"
#include "data/load_progress.h"
#include "data/save_game.h"
#include "data/save_game_format.h"
#include "level_fixture.h"
#include "platform/sys/paths.h"
#include "testdata/testdata.h"

namespace unittest {

class SaveGameFixture : public LevelFixture {
 protected:
  struct Block {
    std::string tag;  // with its NUL where the owner writes one
    size_t payload;
  };
  static inline std::map<int, Block> blockShapes;
  static inline std::map<int, std::vector<uint8_t>> applied;  // block -> bytes handed on apply
  static inline std::map<int, std::vector<uint8_t>> partsSet;
  static inline std::map<int, uint8_t> partSeed;  // first byte of each part's pattern
  static inline std::vector<uint8_t> colourMap;
  static inline int32_t colourPitch = 0;
  static inline bool campaign = false;

  void SetUp() override {
    LevelFixture::SetUp();
    blockShapes = {{SAVE_BLOCK_WORLD_CLOCK, {std::string("HexGlobs", 9), 20300}},
                   {SAVE_BLOCK_PLAYER_TABLE, {"PLAYERDATA", 320}},
                   {SAVE_BLOCK_COMMAND_BAR, {"BALKMENU", 0}},
                   {SAVE_BLOCK_CAMPAIGN, {"Kampagne", 77}},
                   {SAVE_BLOCK_REFEREE, {"SCHIRI", 30626}}};
    applied.clear();
    partsSet.clear();
    partSeed = {{SAVE_PART_REALM_HOSTILITY, 1}, {SAVE_PART_VIEW_RECT, 2},  {SAVE_PART_NEIGHBOUR_STEPS, 3},
                {SAVE_PART_MENU_POSITION, 4},   {SAVE_PART_GAME_CLOCK, 5}, {SAVE_PART_PLAYER_LOOT, 6}};
    campaign = false;
    colourPitch = 0;
    colourMap.clear();
    dataHooks.getSavePart = [](int part, uint8_t* bytes, int size) {
      for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(partSeed[part] + i);
    };
    dataHooks.setSavePart = [](int part, const uint8_t* bytes, int size) {
      partsSet[part].assign(bytes, bytes + size);
    };
    dataHooks.writeSaveBlock = [](int block, std::vector<uint8_t>* out) {
      const Block& b = blockShapes[block];
      out->insert(out->end(), b.tag.begin(), b.tag.end());
      for (size_t i = 0; i < b.payload; ++i) out->push_back(static_cast<uint8_t>(block * 31 + i));
    };
    dataHooks.readSaveBlock = [](int block, const uint8_t* bytes, int64_t size, bool apply) -> int64_t {
      const Block& b = blockShapes[block];
      const auto whole = static_cast<int64_t>(b.tag.size() + b.payload);
      const bool present = size >= whole && std::memcmp(bytes, b.tag.data(), b.tag.size()) == 0;
      if (apply) applied[block].assign(bytes, bytes + (present ? whole : 0));
      return present ? whole : 0;
    };
    dataHooks.eventScript = [](int index, int32_t* length) -> const uint8_t* {
      for (const StoredScript& s : scripts) {
        if (s.index == index) {
          *length = static_cast<int32_t>(s.code.size());
          return s.code.data();
        }
      }
      *length = 0;
      return nullptr;
    };
    dataHooks.createMapSurfaces = [] {
      colourPitch = mapWidth * 2 + 6;
      colourMap.assign(static_cast<size_t>(colourPitch) * mapHeight, 0);
      return 0;
    };
    dataHooks.releaseMapSurfaces = [] {
      colourPitch = 0;
      colourMap.clear();
    };
    dataHooks.cellColourMap = [](int32_t* pitch) -> uint8_t* {
      *pitch = colourPitch;
      return colourMap.empty() ? nullptr : colourMap.data();
    };
    dataHooks.campaignActive = [] { return campaign; };
    std::filesystem::create_directories(home.drive_c());
    for (const char* name : {"obj", "patch"}) {
      ASSERT_TRUE(testdata::write_archive(drive_c(std::string(name) + ".dat"), drive_c(std::string(name) + ".key"),
                                          std::vector<testdata::ArchiveEntry>{}, false));
    }
  }

  std::string drive_c(const std::string& name) const { return (home.drive_c() / name).string(); }

  // A 6 x 5 level with two troops (the second with event code), a mission program and a structure
  // whose footprint data is not a multiple of 4 bytes long.
  static testdata::LevelRecipe battle_recipe() {
    testdata::LevelRecipe r;
    r.width = 6;
    r.height = 5;
    r.troops.push_back(testdata::level_troop(3, 0, 1));
    r.troops.push_back(testdata::level_troop(2, 1, 3, 2));
    r.troops[1].troop.hasEventCode = 1;
    r.troops[1].eventCode = {7, 1, 0, 2, 0, 0};
    r.events.push_back({0, {1, 2, 3}});
    r.events.push_back({9, {4, 5}});
    r.structures.push_back({1, 0, 20, 2, 2, 0});
    r.definitions.emplace_back();
    r.definitions[0][0] = 0x11;
    r.blob = {1, 2, 3, 4, 5, 6, 7};
    return r;
  }

  // Saves into a file of the home and returns its bytes.
  std::vector<uint8_t> save(int campaignOnly = 0, const char* name = "test.ghs") {
    const std::string file = path(name);
    EXPECT_EQ(save_game(file.c_str(), campaignOnly), 1);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::read_file(file, bytes));
    return bytes;
  }
  int load_saved(const std::vector<uint8_t>& bytes, int campaignOnly = 0) {
    const std::string file = path("load.ghs");
    EXPECT_TRUE(testdata::write_bytes(file, bytes));
    return load_game(file.c_str(), campaignOnly);
  }
};

}  // namespace unittest
