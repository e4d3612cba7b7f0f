// Tests of the level compiler: the generated editor data set loaded, a new 100 x 100 document, the
// status texts recorded, and helpers that compile into the start folder and take the file apart
// with the level file checker.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/hooks.h"
#include "editor_data_fixture.h"
#include "render/primitives/reset.h"
#include "support/level_checker.h"
#include "testdata/map_document.h"

class LevelCompilerTest : public EditorDataTest {
 protected:
  void SetUp() override;

  static std::vector<std::string>& statusTexts() {
    static std::vector<std::string> texts;
    return texts;
  }

  // Loads a generated document through the .MAP reader.
  bool load_document(const testdata::MapDescription& d);
  // Compiles into `name` of the start folder; its bytes, empty when no file was written.
  std::vector<uint8_t> compile(const std::string& name = "level.gh2");
  // Compiles and expects a file that passes the checker; the file taken apart.
  gh2test::LevelFileContents compile_checked();
  bool exists(const std::string& name) const;

  // Element and graphic indices of the data set's library numbers.
  static int32_t tile(int32_t lib);
  static int32_t object(int32_t lib);
  // Puts an object of library number `lib` on a cell.
  static void put_object(int32_t col, int32_t row, int32_t lib, int16_t hitPoints = -1);

  gh2test::ResetState primitives{reset_primitives_state};
};
