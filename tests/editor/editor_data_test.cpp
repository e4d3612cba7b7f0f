// The editor's start-up load of game data on the generated data set: the steps in order, the
// failing step of each missing table, and the drawing set-up of its last step.
#include <filesystem>

#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/game_archives.h"
#include "editor/object_graphics.h"
#include "editor/tile_elements.h"
#include "editor_data_fixture.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"

namespace {

namespace ids = testdata::ids;
namespace fs = std::filesystem;

const std::vector<std::string>& kStepTexts = kStartupStepTexts;

// Runs the load and sorts its progress texts into steps and units, so that the order of the steps
// can be compared without the unit messages in between.
class EditorData : public EditorDataTest {
 protected:
  int load() {
    steps.clear();
    units.clear();
    // A text containing a colon and a space reports a single unit; any other text names a step.
    return load_editor_data(
        [this](const std::string& text) { (text.find(": ") == std::string::npos ? steps : units).push_back(text); });
  }
  gh2test::ResetState primitives{reset_primitives_state};
  std::vector<std::string> steps, units;
};

TEST_F(EditorData, TheGeneratedSetLoadsWithTheStepsInOrder) {
  write_dataset();
  // Set beforehand to show that the load clears the flag and leaves the 555 format in force.
  renderFlags = RF_565;
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(steps, kStepTexts);
  // One unit comes on top of those in the archive; it is also the one left when the graphics
  // archive is not used.
  EXPECT_EQ(units.size(), static_cast<size_t>(ids::kArchiveUnitTypes + 1));
  EXPECT_GE(tileByLibNumber[ids::kBaseTile], 0);
  EXPECT_GE(objectByLibNumber[ids::kGateObject], 0);
  EXPECT_EQ(editorDoc.mapWidth, 100);
  EXPECT_EQ(renderFlags & RF_565, 0u);
  EXPECT_EQ(pixelFormat565, 0);
  // Banks 0..73 from "grf", the rest from "art_grf".
  EXPECT_EQ(paletteBanks[5], testdata::bank_colour555(1, 0, 5));
  // A bank takes 4096 entries, so colour 9 of bank 73 is entry 299017. Banks 73 and 74 are the two
  // sides of the border between the archives.
  EXPECT_EQ(paletteBanks[73 * 4096 + 9], testdata::bank_colour555(1, 73, 9));
  EXPECT_EQ(paletteBanks[74 * 4096 + 9], testdata::bank_colour555(0, 74, 9));
  free_editor_data();
  EXPECT_FALSE(artArchive.mapped());
  // Freeing also clears the lookup by library number, where -1 means no element.
  EXPECT_EQ(tileByLibNumber[ids::kBaseTile], -1);
}

TEST_F(EditorData, WithoutTheGraphicsArchiveOnlyArtGrfGivesTheBanks) {
  write_dataset();
  noGraphicsArchive = 1;
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(noGraphicsArchive, 1);
  EXPECT_EQ(units.size(), 1u);  // the extra unit only
  // Bank 5 colours now carry the mark 0 of the other archive, where the full load gives 1.
  EXPECT_EQ(paletteBanks[5], testdata::bank_colour555(0, 0, 5));
}

TEST_F(EditorData, EachMissingFileFailsItsStep) {
  write_dataset();
  const std::pair<const char*, const char*> cases[] = {
      {"art/art_grf.key", "Libs mappen..."},
      {"objtypes.txt", "Objektinfo laden..."},
      {"objheights.txt", "Objektinfo laden..."},
      {"objinfo.dat", "Objektinfo laden..."},
      {"ObjView.txt", "Objektansichten laden..."},
      {"EhtView.txt", "Einheitenansichten laden..."},
      {"kchtypes.txt", "Kachelinfo laden..."},
      {"kchinfo.dat", "Kachelinfo laden..."},
      {"KchView.txt", "Kachelansichten laden..."},
      {"KchBorder.txt", "Info laden..."},
      {"ObjBorder.txt", "Info laden..."},
      {"4erInfo.txt", "Info laden..."},
      {"SfxInfo.txt", "Info laden..."},
      {"KITypen.txt", "Info laden..."},
  };
  for (const auto& [file, step] : cases) {
    SCOPED_TRACE(file);
    // Moves one file out of the way and back again, so that just one is missing in each pass.
    fs::rename(start() / file, start() / "aside");
    EXPECT_EQ(load(), 0);
    // A step is announced before its work is done, so the last text names the step that failed.
    EXPECT_EQ(steps.back(), step);
    fs::rename(start() / "aside", start() / file);
  }
  // With the files back in place the load succeeds, so the failed attempts left nothing behind
  // that blocks a later one.
  EXPECT_EQ(load(), 1);
}

}  // namespace
