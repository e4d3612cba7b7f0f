/*
 * Prepares the editor for compiler tests and turns a compiled level into data a test can compare.
 * SetUp writes and loads the data set before it creates the document, then clears recorded dialogs
 * and status texts. Tests fill the document, compile it, and read the bytes or the checked
 * contents.
 */
#include "level_compiler_fixture.h"

#include <filesystem>

#include "editor/editor_data.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "editor/object_graphics.h"
#include "editor/tile_elements.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"

void LevelCompilerTest::SetUp() {
  write_dataset();
  ASSERT_EQ(load_editor_data([](const std::string&) {}), 1);
  editorDoc.reset_new();
  plat::dialog_clear();
  // The list is static and would otherwise still hold the texts of the previous test.
  statusTexts().clear();
  editorHooks.setStatusText = [](int32_t part, const std::string& text) {
    if (part == 0) statusTexts().push_back(text);
  };
  plat::srand(1);
}

bool LevelCompilerTest::load_document(const testdata::MapDescription& d) {
  write_bytes("doc.map", testdata::map_document_bytes(testdata::MapForm::current, d));
  const bool loaded = load_map_file("doc.map");
  // Drops messages shown while loading, so that later checks see only those of the compiler.
  plat::dialog_clear();
  return loaded;
}

std::vector<uint8_t> LevelCompilerTest::compile(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (compile_level(name)) {
    EXPECT_TRUE(plat::read_file(name, bytes));
  }
  return bytes;
}

gh2test::LevelFileContents LevelCompilerTest::compile_checked() {
  gh2test::LevelFileContents contents;
  const std::vector<uint8_t> bytes = compile();
  std::string messages;
  for (const plat::MessageBoxCall& call : plat::dialog_message_boxes()) messages += call.text + "\n";
  EXPECT_FALSE(bytes.empty()) << "no level written: " << messages;
  EXPECT_EQ(gh2test::check_level_file(bytes, &contents), "");
  return contents;
}

bool LevelCompilerTest::exists(const std::string& name) const { return std::filesystem::exists(start() / name); }

int32_t LevelCompilerTest::tile(int32_t lib) { return tileByLibNumber[lib]; }
int32_t LevelCompilerTest::object(int32_t lib) { return objectByLibNumber[lib]; }

// Appends to the cell's objects, so repeated calls stack them in call order. A hitPoints of -1
// stands for the hit points of the object's type.
void LevelCompilerTest::put_object(int32_t col, int32_t row, int32_t lib, int16_t hitPoints) {
  EditorCell& c = editorDoc.cell(col, row);
  const int k = c.objectCount++;
  c.objects[k] = static_cast<int16_t>(object(lib));
  c.objectX[k] = 0;
  c.objectY[k] = 0;
  c.objectHitPoints[k] = hitPoints;
}
