/*
 * Drives file_chooser_proc with scripted clicks and keys, and checks the path it returns, the rows
 * it draws and the current folder it leaves behind. The tests put files under drive_c/saves in the
 * test home, fill a FileChooserRequest and hand it to run with a list of events. A picture is
 * recorded before each event is delivered, so passes[0] and folders[0] show the untouched dialog
 * and passes[n] shows it after n events. Two tests call the list functions directly, without a
 * dialog.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/hooks.h"
#include "platform/sys/paths.h"
#include "screen_fixture.h"
#include "ui/screen/file_chooser.h"
#include "ui/screen/file_list.h"
#include "ui/screen/modal_dialog.h"

using namespace screentest;

namespace {

ScriptedEvent press(int32_t x, int32_t y) { return ScriptedEvent{IE_MOUSE, x, y, 1}; }
ScriptedEvent release(int32_t x, int32_t y) { return ScriptedEvent{IE_MOUSE, x, y, 0}; }
// A key event also puts the mouse at (0, 0) with the button up, because the scripted poll copies
// these fields along with the key.
ScriptedEvent key(int32_t k, int32_t shift = 0) { return ScriptedEvent{IE_KEY, 0, 0, 0, k, shift}; }
const ScriptedEvent kConfirmPress = press(441, 588);
const ScriptedEvent kCancelPress = press(583, 588);
const ScriptedEvent kDownPress = press(767, 470);
const ScriptedEvent kUpPress = press(767, 210);
// The middle of list row i.
ScriptedEvent row_press(int i) { return press(400, 217 + 25 * i + 12); }

class FileChooser : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::create_directories(home.drive_c() / "saves");
    ASSERT_TRUE(plat::set_current_dir("c:\\saves"));
  }
  void file(const std::string& name) { home.write("drive_c/saves/" + name, "x"); }
  // `browse` travels in `selection` and `typeName` in `mode`. The braces zero the rest, so `path`
  // starts out empty.
  FileChooserRequest request(const char* pattern, int browse, int typeName) {
    FileChooserRequest r{};
    std::snprintf(r.title, sizeof r.title, "%s", "Speichern");
    std::snprintf(r.filter, sizeof r.filter, "%s", pattern);
    r.selection = browse;
    r.mode = typeName;
    return r;
  }
  // Runs the chooser over the script, keeping the list rows of each pass as they were drawn.
  void run(FileChooserRequest& r, std::vector<ScriptedEvent> events) {
    scriptedEvents.assign(events.begin(), events.end());
    passes.clear();
    folders.clear();
    // Called at the start of a poll, before the recorded texts are cleared, so it sees what was
    // drawn since the previous poll.
    onPoll = [this] {
      std::vector<std::string> rows;
      std::string folder;
      for (const plat::gdi::TextCall& c : drawn_texts()) {
        // Rows are told apart from other texts by position: 250 pixels from 217 down, at 25 a row,
        // make ten visible rows.
        if (c.rect.left == 242 && c.rect.top >= 217 && c.rect.top < 467) rows.push_back(c.text);
        if (c.rect.left == 237 && c.rect.top == 154) folder = c.text;
      }
      passes.push_back(rows);
      folders.push_back(folder);
    };
    run_modal_dialog(file_chooser_proc, &r);
  }
  std::vector<std::vector<std::string>> passes;  // the rows drawn, one entry a poll
  std::vector<std::string> folders;              // the current folder as each pass showed it, a poll each
};

TEST_F(FileChooser, ATypedNameGetsThePatternsExtensionOnce) {
  struct Case {
    std::vector<ScriptedEvent> keys;
    const char* path;
  };
  // Letters take their case from the shift state: 'G' without shift gives g, 'h' with shift gives
  // H. The typed .gHs matches the pattern without regard to case, so no second extension is added.
  // Key 8 is backspace and removes the x. With no keys the name is just the extension.
  const Case cases[] = {
      {{key('s'), key('p'), key('i'), key('e'), key('l')}, "c:\\saves\\spiel.ghs"},
      {{key('s'), key('p'), key('i'), key('e'), key('l'), key('.'), key('G'), key('h', 1), key('s')},
       "c:\\saves\\spiel.gHs"},
      {{key('a'), key('x'), key(8), key('b')}, "c:\\saves\\ab.ghs"},
      {{}, "c:\\saves\\.ghs"},
  };
  for (const Case& c : cases) {
    FileChooserRequest r = request("*.ghs", 0, 1);
    std::vector<ScriptedEvent> events = c.keys;
    events.push_back(kConfirmPress);
    run(r, events);
    EXPECT_EQ(dialogResult, 1);
    EXPECT_STREQ(r.path, c.path);
  }
}

TEST_F(FileChooser, ANameIsTypedOnlyWhenTheRequestAllowsIt) {
  FileChooserRequest r = request("*.ghs", 0, 0);
  run(r, {key('a'), kConfirmPress});
  EXPECT_STREQ(r.path, "c:\\saves\\");
}

TEST_F(FileChooser, APickedFileIsTheResultAndCancelLeavesThePathEmpty) {
  file("a.ghs");
  file("b.GHS");
  file("c.txt");
  FileChooserRequest r = request("*.ghs", 0, 0);
  run(r, {row_press(1), release(400, 254), kConfirmPress});
  EXPECT_EQ(dialogResult, 1);
  EXPECT_STREQ(r.path, "c:\\saves\\b.GHS");
  EXPECT_EQ(passes[1], (std::vector<std::string>{"a.ghs", "b.GHS"}));

  std::snprintf(r.path, sizeof r.path, "%s", "old");
  run(r, {row_press(0), release(400, 230), kCancelPress});
  EXPECT_EQ(dialogResult, 0);
  EXPECT_STREQ(r.path, "");
}

TEST_F(FileChooser, OnePressOnAnArrowScrollsOneRowHoweverLongItIsHeld) {
  for (int i = 0; i < 12; ++i) file("f" + std::to_string(10 + i) + ".ghs");
  FileChooserRequest r = request("*.ghs", 0, 0);
  // Presses without a release between them count as one, so the list moves from f10 to f11 and
  // stays there.
  run(r, {kDownPress, kDownPress, kDownPress, release(767, 470), kCancelPress});
  ASSERT_EQ(passes.size(), 5u);
  EXPECT_EQ(passes[4].front(), "f11.ghs");
  EXPECT_EQ(passes[4].size(), 10u);
}

TEST_F(FileChooser, TwelveEntriesScrollDownByTwoRowsAtMost) {
  for (int i = 0; i < 12; ++i) file("f" + std::to_string(10 + i) + ".ghs");
  FileChooserRequest r = request("*.ghs", 0, 0);
  std::vector<ScriptedEvent> events;
  // Ten of twelve rows are visible, so the top row can be at most 2, which is f12. The ten events
  // of this loop put that state in passes[10]; the press and release on the up arrow bring f11 to
  // the top in passes[12].
  for (int i = 0; i < 5; ++i) {
    events.push_back(kDownPress);
    events.push_back(release(767, 470));
  }
  events.push_back(kUpPress);
  events.push_back(release(767, 210));
  events.push_back(kCancelPress);
  run(r, events);
  EXPECT_EQ(passes[10].front(), "f12.ghs");
  EXPECT_EQ(passes[10].back(), "f21.ghs");
  EXPECT_EQ(passes[12].front(), "f11.ghs");
}

TEST_F(FileChooser, BrowsingListsFoldersThenFilesThenDrives) {
  file("b.ghs");
  file("A.ghs");
  file("other.txt");
  std::filesystem::create_directories(home.drive_c() / "saves" / "sub");
  std::filesystem::create_directories(home.path() / "drive_d");
  FileChooserRequest r = request("*.ghs", 1, 0);
  run(r, {release(0, 0), kCancelPress});
  EXPECT_EQ(passes[1], (std::vector<std::string>{".", "..", "sub", "A.ghs", "b.ghs", "C:\\", "D:\\"}));
}

TEST_F(FileChooser, EnteringFoldersMovesThroughThemAndTheStartFolderComesBack) {
  std::filesystem::create_directories(home.drive_c() / "saves" / "sub");
  home.write("drive_c/top.ghs", "x");
  FileChooserRequest r = request("*.ghs", 1, 0);
  // Row 1 of c:\saves is "..", which leads to the root; row 1 there leads back down into saves.
  run(r, {row_press(1), release(0, 0), row_press(1), release(0, 0), kCancelPress});
  ASSERT_GE(folders.size(), 4u);
  EXPECT_EQ(folders[1], "c:\\");
  // The drive's root lists no "." and "..": row 1 there is the folder "saves".
  EXPECT_EQ(passes[2], (std::vector<std::string>{"data", "saves", "top.ghs", "C:\\"}));
  EXPECT_EQ(folders[3], "c:\\saves");
  EXPECT_EQ(plat::full_path(".\\"), "c:\\saves");

  // Entering a drive, then cancelling: the start folder is current again.
  run(r, {row_press(3), release(0, 0), kCancelPress});
  // Row 3 was the drive in this run: ".", ".." and "sub" come before it, and no file in the folder
  // matches.
  EXPECT_EQ(folders.back(), "c:\\");
  EXPECT_EQ(plat::full_path(".\\"), "c:\\saves");
}

TEST_F(FileChooser, APathThatDoesNotFitEndsTheDialogAsCancelled) {
  // The folder is 3 + 100 + 1 + 110 = 214 characters long. A separator, the 50 typed letters and
  // .ghs would bring the path to 269.
  const std::string deep = "c:\\" + std::string(100, 'a') + "\\" + std::string(110, 'b');
  ASSERT_TRUE(plat::create_dirs(deep));
  ASSERT_TRUE(plat::set_current_dir(deep));
  std::vector<ScriptedEvent> events;
  for (int i = 0; i < 50; ++i) events.push_back(key('n'));
  events.push_back(kConfirmPress);
  FileChooserRequest r = request("*.ghs", 0, 1);
  run(r, events);
  EXPECT_EQ(dialogResult, 0);
  EXPECT_STREQ(r.path, "");
  EXPECT_EQ(plat::full_path(".\\"), deep);
}

TEST_F(FileChooser, TheListIsFilledOnlyAsFarAsItWasCounted) {
  file("a.ghs");
  file("b.ghs");
  file("c.ghs");
  ASSERT_EQ(count_file_entries("*.ghs", false), 3u);
  FileEntry entries[3];
  // A known byte in every slot shows whether the fill writes past the two entries it is allowed.
  std::memset(entries, 0x7E, sizeof entries);
  // The folder gained a file since it was counted at two.
  EXPECT_EQ(fill_file_entries(entries, 2, "*.ghs", false), 2u);
  EXPECT_STREQ(entries[1].name, "b.ghs");
  EXPECT_EQ(entries[2].kind, 0x7E);
  EXPECT_EQ(static_cast<uint8_t>(entries[2].name[0]), 0x7E);
}

TEST_F(FileChooser, EntriesCompareByKindAndThenByNameWithoutRegardToCase) {
  struct Case {
    FileEntry a, b;
    int expected;
  };
  // Kind decides first, in the order folder, file, drive; names count only within one kind. The
  // results must be exactly -1, 0 or 1, not merely of the right sign.
  const Case cases[] = {
      {{"z", FILE_KIND_FOLDER}, {"a", FILE_KIND_FILE}, -1},   {{"a", FILE_KIND_DRIVE}, {"z", FILE_KIND_FILE}, 1},
      {{"Abc", FILE_KIND_FILE}, {"abd", FILE_KIND_FILE}, -1}, {{"ABC", FILE_KIND_FILE}, {"abc", FILE_KIND_FILE}, 0},
      {{"ab", FILE_KIND_FILE}, {"a", FILE_KIND_FILE}, 1},     {{"..", FILE_KIND_FOLDER}, {"a", FILE_KIND_FOLDER}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(compare_file_entries(&c.a, &c.b), c.expected) << c.a.name << " " << c.b.name;
}

TEST_F(FileChooser, ANullRequestEndsAtOnce) {
  // With an empty script, any poll would be reported as a failure.
  scriptedEvents.clear();
  run_modal_dialog(file_chooser_proc, nullptr);
  EXPECT_EQ(dialogResult, 0);
  EXPECT_EQ(pollCount, 0);
}

}  // namespace
