// Tests of the whole-map pictures: the map view's hand-made game data (map_view_fixture.h) with a
// grey base tile (element 0) and a white area mark (element 1), and a recorder of the status texts.
#pragma once

#include <string>
#include <vector>

#include "editor/hooks.h"
#include "map_view_fixture.h"
#include "support/testsupport.h"

class MapImageTest : public MapViewTest {
 protected:
  MapImageTest() {
    add_tile({sprite(42, 34, kGrey)});
    add_tile({sprite(42, 34, kWhite)});
    statusTexts().clear();
    editorHooks.setStatusText = [](int32_t part, const std::string& text) {
      if (part == 0) statusTexts().push_back(text);
    };
  }

  static std::vector<std::string>& statusTexts() {
    static std::vector<std::string> texts;
    return texts;
  }

  void map_size(int32_t width, int32_t height) {
    editorDoc.mapWidth = width;
    editorDoc.mapHeight = height;
  }

  // A map with something everywhere: tiles of six colours, some wider and higher than a cell, a
  // transition overlay, objects in two layers (one with a further part, one cell in phase 1) and
  // troops with figures on neighbouring cells, on odd and even rows.
  void fill_varied_map(int32_t width, int32_t height);

  gh2test::DialogRecorder dialogs_;
};
