// The autosave: "Backup.map" in the start folder, in the current form, with its status texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/autosave.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor/map_file.h"
#include "editor_folder_fixture.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"

namespace {

namespace fs = std::filesystem;

// Runs autosave_map() from a current folder that differs from the start folder, so that a backup
// written relative to the wrong one is noticed. The constructor records the start folder, moves
// into its "maps" subfolder and installs a status hook that collects each text as "part text".
// Each test sets autosaveOn, calls autosave_map() once and then looks at the files and the
// collected texts.
class AutosaveTest : public EditorFolderTest {
 protected:
  AutosaveTest() {
    // Must come before the move below; read after it, the start folder would be "maps" itself.
    startFolder = plat::current_dir();
    fs::create_directories(start() / "maps");
    fs::current_path(start() / "maps");  // where a file dialog left the current folder
    editorHooks.setStatusText = [](int32_t part, const std::string& text) {
      status().push_back(std::to_string(part) + " " + text);
    };
    status().clear();
    plat::dialog_clear();
    editorDoc.mapWidth = 37;
    editorDoc.cell(2, 3).height = 11;
  }
  // Static because the hook's lambda captures nothing; the list outlives a single test, so the
  // constructor empties it.
  static std::vector<std::string>& status() {
    static std::vector<std::string> texts;
    return texts;
  }
};

TEST_F(AutosaveTest, WritesTheDocumentToBackupMapInTheStartFolder) {
  autosaveOn = 1;
  autosave_map();
  const std::vector<uint8_t> expected = map_file_bytes(editorDoc);
  EXPECT_EQ(read("Backup.map"), std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(fs::exists(start() / "maps" / "Backup.map"));
  // The save changes the current folder to the start folder and leaves it there.
  EXPECT_EQ(fs::current_path(), start());
  EXPECT_EQ(status(), (std::vector<std::string>{"0 Autosave...", "0 Bereit"}));
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(AutosaveTest, DoesNothingWhileAutosaveIsOff) {
  autosaveOn = 0;
  autosave_map();
  EXPECT_FALSE(fs::exists(start() / "Backup.map"));
  EXPECT_TRUE(status().empty());
}

TEST_F(AutosaveTest, AStartFolderThatIsGoneIsReportedAndNothingIsWrittenElsewhere) {
  autosaveOn = 1;
  startFolder += "\\gone";
  autosave_map();
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("Backup.map konnte nicht gespeichert werden"), std::string::npos);
  EXPECT_FALSE(fs::exists(start() / "maps" / "Backup.map"));
  // The closing status text follows a failed save too.
  EXPECT_EQ(status().back(), "0 Bereit");
}

}  // namespace
