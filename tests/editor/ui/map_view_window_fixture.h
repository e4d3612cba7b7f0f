// The map view over hand-made game data (editing_tools_fixture.h): a 100 x 100 map whose cell (0, 0)
// is the view's top-left cell in a 256 x 256 picture, window hooks that log and a frame view that
// records status texts and repaints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editing_tools_fixture.h"
#include "support/testsupport.h"
#include "ui_test_support.h"

class MapViewWindowTest : public EditingToolTest {
 protected:
  MapViewWindowTest();

  // `count` objects of library numbers 500.. listed in the object palette's view 0 (the current
  // view); their graphics. Object type 500 + i is named "Typ<i>".
  std::vector<int32_t> make_objects(int count);
  // Troop slot s of the document named `typeName`, of that realm and origin.
  void name_troop(int32_t s, const char* typeName, uint8_t realm, uint8_t origin);

 private:
  gh2test::ResetState uiState_;

 protected:
  uitest::RecordingFrameView frame;
};
