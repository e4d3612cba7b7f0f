// Scripts of troops and map events over a map with map-object slots, and recording fakes of what
// the troop, map-event and worker instructions and the control steps ask of other subsystems
// (troop creation, member places, cell animations, the alarm, the minimap, worker steps).
#pragma once

#include <vector>

#include "battle/control/hooks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "microcode_fixture.h"

struct OrderLog {
  std::vector<int> createdTypes;    // unit types asked of createTroop
  std::vector<int> madeTroops;      // the slots createTroop answers, in turn (-1 when used up)
  std::vector<bool> memberAnswers;  // memberPositionValid's answers in turn (then true)
  int memberQuestions = 0;
  std::vector<std::vector<int>> cellAnimations;  // flag, col, row
  std::vector<int> alarms;                       // troops that raised the alarm
  bool alarmRaised = false;
  bool fadeCorpses = false;
  std::vector<std::vector<int>> painted;  // col, row, colour
  std::vector<int> bridgeSteps, towerSteps;
};

class OrderTest : public MicrocodeTest {
 protected:
  static OrderLog* olog_;

  void SetUp() override {
    MicrocodeTest::SetUp();
    olog_ = &olog;
    controlHooks.createTroop = [](int type, int) {
      olog_->createdTypes.push_back(type);
      if (olog_->madeTroops.empty()) return -1;
      const int t = olog_->madeTroops.front();
      olog_->madeTroops.erase(olog_->madeTroops.begin());
      return t;
    };
    controlHooks.memberPositionValid = [](int, int, int) {
      const int i = olog_->memberQuestions++;
      return i < static_cast<int>(olog_->memberAnswers.size()) ? static_cast<bool>(olog_->memberAnswers[i]) : true;
    };
    controlHooks.startCellAnimation = [](int flag, int c, int r) { olog_->cellAnimations.push_back({flag, c, r}); };
    controlHooks.raiseAlarm = [](int t, int, int, int) {
      olog_->alarms.push_back(t);
      olog_->alarmRaised = true;
    };
    controlHooks.alarmRaised = [] { return olog_->alarmRaised; };
    controlHooks.fadeOldCorpses = [] { return olog_->fadeCorpses; };
    controlHooks.buildBridgeStep = [](int t) { olog_->bridgeSteps.push_back(t); };
    controlHooks.buildTowerStep = [](int t) { olog_->towerSteps.push_back(t); };
    controlHooks.channelMask = [](int i) {
      static const uint32_t masks565[8] = {0xf7def7de, 0xe79ce79c, 0xc718c718, 0x86108610,
                                           0xf800f800, 0x07e007e0, 0x001f001f, 0x07ff07ff};
      return masks565[i];
    };
    troopsHooks.paintCellColour = [](int c, int r, uint16_t colour) { olog_->painted.push_back({c, r, colour}); };
  }
  void TearDown() override {
    olog_ = nullptr;
    MicrocodeTest::TearDown();
  }

  // A map of plain cells with `objects` free map-object slots.
  void make_object_map(int width, int height, int objects = 64) { make_map_with_objects(width, height, objects); }
  CellArea& area(int col, int row) { return cellAreas[row * mapWidth + col]; }

  // Puts a map object on a cell; its index.
  int put_object(int type, int col, int row, int graphic, int extra = 0) {
    const int i = create_map_object(type, 0, 0, 0, graphic, kCreateAlways, col, row, extra);
    EXPECT_GT(i, 0);
    return i;
  }
  // Runs event `index`'s script for the figure standing on (col, row), through event object `object`.
  void run_event_at(int col, int row, int object) { run_microcode(~(row * mapWidth + col), object); }

  OrderLog olog;
};

inline OrderLog* OrderTest::olog_ = nullptr;
