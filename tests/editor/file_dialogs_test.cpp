/*
 * Tests the editor's file dialogs and its message boxes without opening a window. The dialog tests
 * install a scripted chooser in editorHooks, let each ask function call it, and then compare the
 * recorded request, the returned path and the folder variable that belongs to the dialog. The
 * message tests send editor_message either to the platform's recorded boxes or to a handler
 * installed in the same hooks.
 */
#include "editor/file_dialogs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_message.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor/reset.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace {

// The chooser the tests script: it records each request and the proposal it was given, and
// answers with the next scripted path (an empty answer cancels).
struct ScriptedChooser {
  // The three lists are static and outlive a single test, so the fixture's constructor has to
  // empty them.
  static inline std::vector<FileDialogRequest> requests;
  static inline std::vector<std::string> proposals;
  static inline std::vector<std::string> answers;

  static bool choose(const FileDialogRequest& request, std::string& path) {
    requests.push_back(request);
    // Recorded before path is overwritten below, so this is what the dialog proposed and not what
    // was chosen.
    proposals.push_back(path);
    if (answers.empty()) return false;
    // A copy, since the erase that follows would leave a reference to the front element dangling.
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    if (answer.empty()) return false;
    path = answer;
    return true;
  }
};

class FileDialogsTest : public ::testing::Test {
 protected:
  // As a member this is constructed before the constructor body runs, so the hook and folders set
  // there come after whatever it does on construction.
  gh2test::ResetState state{reset_editor_state};

  FileDialogsTest() {
    ScriptedChooser::requests.clear();
    ScriptedChooser::proposals.clear();
    ScriptedChooser::answers.clear();
    editorHooks.chooseFile = ScriptedChooser::choose;
    mapFolder = "m:\\maps\\";
    libraryFolder = "l:\\libs\\";
    levelFolder = "g:\\levels\\";
    imageFolder = "i:\\pics\\";
  }
};

// One row for each ask function, with the request it is expected to make.
struct DialogCase {
  const char* name;
  bool (*ask)(std::string&);
  bool save;
  const char* description;
  const char* pattern;
  const char* extension;
  // Points at the live folder variable, so a test sees the change made by the dialog. Several rows
  // share one variable: both map dialogs use mapFolder.
  std::string* folder;
  // False for the batch list, which opens in the library folder but must leave that variable as it
  // was.
  bool remembers;
};

const DialogCase kDialogs[] = {
    {"open map", ask_open_map_file, false, "MAP Files (*.MAP)", "*.map", "map", &mapFolder, true},
    {"open library", ask_open_library_file, false, "PAT Files (*.PAT)", "*.pat", "pat", &libraryFolder, true},
    {"batch list", ask_open_batch_list, false, "TXT Files (*.TXT)", "*.txt", "txt", &libraryFolder, false},
    {"save tga", ask_save_tga_file, true, "TGA Files (*.TGA)", "*.tga", "tga", &imageFolder, true},
    {"save level", ask_save_level_file, true, "GH2 Files (*.GH2)", "*.gh2", "gh2", &levelFolder, true},
    {"save map", ask_save_map_file, true, "MAP Files (*.MAP)", "*.map", "map", &mapFolder, true},
    {"save library", ask_save_library_file, true, "PAT Files (*.PAT)", "*.pat", "pat", &libraryFolder, true},
};

TEST_F(FileDialogsTest, EachDialogOffersItsTypeInItsFolderAndRemembersTheChosenFolder) {
  for (const DialogCase& d : kDialogs) {
    SCOPED_TRACE(d.name);
    // A copy of the folder, put back at the end of the pass. Without that, "save map" would start
    // in the folder "open map" had left, and the check that it remembers the chosen one would
    // prove nothing.
    const std::string before = *d.folder;
    ScriptedChooser::requests.clear();
    ScriptedChooser::answers = {"z:\\chosen\\file.bin"};
    std::string path = "vorschlag";
    ASSERT_TRUE(d.ask(path));
    EXPECT_EQ(path, "z:\\chosen\\file.bin");

    ASSERT_EQ(ScriptedChooser::requests.size(), 1u);
    const FileDialogRequest& r = ScriptedChooser::requests[0];
    EXPECT_EQ(r.save, d.save);
    EXPECT_STREQ(r.filters[0].description, d.description);
    EXPECT_STREQ(r.filters[0].pattern, d.pattern);
    EXPECT_STREQ(r.filters[1].description, "All Files (*.*)");
    EXPECT_STREQ(r.filters[1].pattern, "*.*");
    EXPECT_STREQ(r.defaultExtension, d.extension);
    EXPECT_EQ(r.folder, before);
    // The proposals are not cleared between rows, so the latest one is at the back.
    EXPECT_EQ(ScriptedChooser::proposals.back(), "vorschlag");
    EXPECT_EQ(*d.folder, d.remembers ? "z:\\chosen\\" : before);
    *d.folder = before;
  }
}

TEST_F(FileDialogsTest, ANameWithoutExtensionGetsTheDialogsDefault) {
  struct Case {
    bool (*ask)(std::string&);
    const char* answer;
    const char* path;
  };
  // The extension is looked for in the last path component alone: the dot in "/home/a.b/x" belongs
  // to the folder, so ".map" is still added. A name that already has an extension keeps it, even
  // one foreign to the dialog, such as "x.txt" for a level.
  const Case cases[] = {
      {ask_save_level_file, "x", "x.gh2"},
      {ask_save_tga_file, "x", "x.tga"},
      {ask_save_map_file, "/home/a.b/x", "/home/a.b/x.map"},
      {ask_save_level_file, "g:\\levels\\x.txt", "g:\\levels\\x.txt"},
      {ask_open_library_file, "l:\\libs\\wald", "l:\\libs\\wald.pat"},
  };
  for (const Case& c : cases) {
    ScriptedChooser::answers = {c.answer};
    std::string path;
    ASSERT_TRUE(c.ask(path)) << c.answer;
    EXPECT_EQ(path, c.path);
  }
  EXPECT_EQ(levelFolder, "g:\\levels\\");  // a bare name keeps the folder
  // The remembered folder ends with its separator, and a forward slash counts as one too.
  EXPECT_EQ(mapFolder, "/home/a.b/");
}

TEST_F(FileDialogsTest, ACancelledDialogChangesNoFolderAndNoPath) {
  for (const DialogCase& d : kDialogs) {
    const std::string before = *d.folder;
    std::string path = "vorschlag";
    // The empty answer makes the chooser return false without touching path.
    ScriptedChooser::answers = {""};
    EXPECT_FALSE(d.ask(path)) << d.name;
    EXPECT_EQ(path, "vorschlag") << d.name;
    EXPECT_EQ(*d.folder, before) << d.name;
  }
}

TEST_F(FileDialogsTest, WithoutAWindowEveryDialogIsCancelled) {
  // Takes out the chooser installed by the fixture; with no handler the dialog returns false and
  // leaves path and folder alone.
  reset_editor_hooks();
  std::string path = "x";
  EXPECT_FALSE(ask_save_map_file(path));
  EXPECT_EQ(path, "x");
  EXPECT_EQ(mapFolder, "m:\\maps\\");
}

class EditorMessageTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_editor_state};
  static inline std::vector<std::string> shown;
  static int record(const std::string& text, const std::string& caption, uint32_t) {
    shown.push_back(caption + ": " + text);
    // Returning IDCANCEL lets the test see that editor_message passes on the handler's own result.
    return plat::IDCANCEL;
  }
};

TEST_F(EditorMessageTest, MessagesAreCaptionedGrimEdAndReachThePlatformsMessageBox) {
  plat::dialog_script_answers({plat::IDCANCEL});
  EXPECT_EQ(editor_message("Wirklich neu?", plat::MB_OKCANCEL | plat::MB_ICONWARNING), plat::IDCANCEL);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Wirklich neu?");
  EXPECT_EQ(boxes[0].caption, "GrimEd");
  EXPECT_EQ(boxes[0].flags, plat::MB_OKCANCEL | plat::MB_ICONWARNING);
}

TEST_F(EditorMessageTest, AnInstalledHandlerTakesEveryMessage) {
  // The list is static, so entries from another test could still be in it.
  shown.clear();
  editorHooks.messageBox = record;
  EXPECT_EQ(editor_message("Nullevent gefunden", plat::MB_OK), plat::IDCANCEL);
  EXPECT_EQ(shown, std::vector<std::string>{"GrimEd: Nullevent gefunden"});
  // The handler replaces the platform's box; a message must not appear in both places.
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

}  // namespace
