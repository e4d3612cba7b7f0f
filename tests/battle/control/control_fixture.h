// A level heap with a small map and empty troop tables, the battle-control state reset, and
// recording fakes of the control hooks, for the life of one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "battle/control/hooks.h"
#include "battle/control/reset.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/reset.h"
#include "support/testsupport.h"

// What the control hooks were asked.
struct HookLog {
  struct Formation {
    int troop, formation, facing, col, row;
  };
  std::vector<Formation> formations;
  std::vector<ClockMessage> clockMessages;
  std::vector<int> chatAges;
  std::vector<int> decisions;
  bool network = false;
  bool host = false;
  int32_t scrollX = 0, scrollY = 0;
  std::vector<uint8_t> sight[2];
  std::vector<StructureGraphic> graphics;  // by structure index
  int definitionCount = 0;
};

class ControlTest : public ::testing::Test {
 protected:
  static HookLog* log_;

  void SetUp() override {
    levelHeap = plat::heap_create();
    ASSERT_NE(levelHeap, nullptr);
    log_ = &log;
    install_recording_hooks();
    seed_battle_dice(1);
  }
  void TearDown() override {
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
    log_ = nullptr;
  }

  static void install_recording_hooks() {
    controlHooks.networkGame = [] { return log_->network; };
    controlHooks.networkHost = [] { return log_->host; };
    controlHooks.ageChatLog = [](int n) { log_->chatAges.push_back(n); };
    controlHooks.sendClockMessage = [](const ClockMessage& m) { log_->clockMessages.push_back(m); };
    controlHooks.viewScroll = [](int32_t* x, int32_t* y) { *x = log_->scrollX, *y = log_->scrollY; };
    controlHooks.visibilityMap = [](int which) -> const uint8_t* {
      return log_->sight[which].empty() ? nullptr : log_->sight[which].data();
    };
    controlHooks.setFormation = [](int t, int f, int facing, int c, int r, int) {
      log_->formations.push_back({t, f, facing, c, r});
      return 0;
    };
    controlHooks.decideTroopAction = [](CAiModule*, int t) {
      log_->decisions.push_back(t);
      return 7;
    };
    controlHooks.structureGraphic = [](int s, StructureGraphic* out) {
      if (s < 0 || s >= static_cast<int>(log_->graphics.size())) return false;
      *out = log_->graphics[s];
      return true;
    };
    controlHooks.objectDefinitionCount = [] { return log_->definitionCount; };
  }

  // A map of width x height cells of terrain 0 with no structures; both sight maps see nothing.
  void make_map(int width, int height) {
    cells.assign(static_cast<size_t>(width * height), MapCell{});
    areas.assign(static_cast<size_t>(width * height), CellArea{});
    for (CellArea& a : areas) a.complexRef = kComplexNone;
    mapCells = cells.data();
    cellAreas = areas.data();
    mapWidth = width;
    mapHeight = height;
    mapCellCount = width * height;
    log.sight[0].assign(cells.size(), 0);
    log.sight[1].assign(cells.size(), 0);
  }

  // A map as make_map with `objects` free map-object slots.
  void make_map_with_objects(int width, int height, int objects) {
    make_map(width, height);
    objects_.assign(static_cast<size_t>(objects), MapObject{});
    for (MapObject& o : objects_) o.type = kMapObjectFree;
    mapObjects = objects_.data();
    mapObjectCount = mapObjectCapacity = objects;
  }
  MapCell& cell(int col, int row) { return mapCells[row * mapWidth + col]; }

  // Structures 0..n-1, all zero.
  void make_structures(int n) {
    structures.assign(static_cast<size_t>(n), Complex{});
    complexes = structures.data();
    complexCount = n;
  }

  // A troop of `side` in `slot` whose figures (numbered from `first`) stand on `cells`; each figure
  // takes the first free slot of its map cell when a map is there.
  Troop* make_troop(int slot, int side, const std::vector<std::pair<int, int>>& at, int first) {
    EXPECT_EQ(alloc_troop(slot), 1);
    Troop* t = troops[slot];
    t->side = static_cast<uint8_t>(side);
    t->owner = 255;
    t->controller = 255;
    t->figureCount = static_cast<uint8_t>(at.size());
    t->fullStrength = static_cast<uint8_t>(at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      const int f = first + static_cast<int>(i);
      EXPECT_EQ(alloc_figure(f, 0), 1);
      figures[f]->troop = static_cast<int16_t>(slot);
      figures[f]->col = static_cast<int16_t>(at[i].first);
      figures[f]->row = static_cast<int16_t>(at[i].second);
      t->figureList[i] = static_cast<uint16_t>(f);
      if (!cells.empty()) {
        MapCell& c = cells[static_cast<size_t>(at[i].second * mapWidth + at[i].first)];
        for (auto& s : c.figureSlots) {
          if (s == 0) {
            s = static_cast<uint16_t>(f);
            break;
          }
        }
      }
    }
    return t;
  }

  // Marks every cell seen in sight map `which`.
  void see_everything(int which) { std::fill(log.sight[which].begin(), log.sight[which].end(), 70); }

  HookLog log;
  std::vector<MapCell> cells;
  std::vector<CellArea> areas;
  std::vector<Complex> structures;
  std::vector<MapObject> objects_;
  gh2test::ResetState state{reset_control_state, reset_troops_state, reset_core_state};
};

inline HookLog* ControlTest::log_ = nullptr;

// A temporary file for save blocks, read back as bytes.
class BlockFile {
 public:
  BlockFile() : file_(std::tmpfile()) {}
  ~BlockFile() {
    if (file_) std::fclose(file_);
  }
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  std::FILE* get() const { return file_; }
  std::vector<uint8_t> bytes() const {
    std::fflush(file_);
    const long end = std::ftell(file_);
    std::vector<uint8_t> out(static_cast<size_t>(end));
    std::rewind(file_);
    const size_t got = std::fread(out.data(), 1, out.size(), file_);
    out.resize(got);
    std::fseek(file_, end, SEEK_SET);
    return out;
  }
  // Replaces the contents with `data` and puts the position at the start.
  void assign(const std::vector<uint8_t>& data) {
    std::fclose(file_);
    file_ = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), file_);
    std::rewind(file_);
  }

 private:
  std::FILE* file_;
};
