// The document and library commands: what each asks, what it changes, and that a title or a path
// names a file only once the file was read or written.
#include "editor/ui/document_commands.h"

#include <QAction>
#include <filesystem>

#include "document_commands_fixture.h"
#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/map_file.h"
#include "editor/minimap.h"
#include "editor/ui/editor_startup.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/minimap_window.h"
#include "editor/view_grid.h"
#include "platform/sys/paths.h"
#include "support/level_checker.h"
#include "testdata/large_document.h"
#include "testdata/map_document.h"

namespace {

namespace fs = std::filesystem;

// Reads a written file back, so that a test can compare it byte for byte or hand it to the level
// checker.
std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::vector<uint8_t> bytes;
  plat::read_file(path.string(), bytes);
  return bytes;
}

// Every value set here differs from what a new map has: 240 by 37 against 100 by 100, height 9
// against 0, two troops against none, and a scrolled view against (0, 0). Whatever new_map fails
// to reset therefore shows up.
class NewMapTest : public DocumentTest {
 protected:
  NewMapTest() {
    editorDoc.mapWidth = 240;
    editorDoc.mapHeight = 37;
    editorDoc.cell(3, 4).height = 9;
    editorDoc.editorTroopCount = 2;
    cellMarks[4][3] = 1;
    documentPath = "alt.map";
    viewScrollX = 50;
    viewScrollY = 20;
  }
};

TEST_F(NewMapTest, CancelChangesNothing) {
  // The answer has to be scripted before the command runs, because new_map asks its question and
  // acts on the answer within the one call.
  plat::dialog_script_answers({plat::IDCANCEL});
  new_map();
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_EQ(plat::dialog_message_boxes()[0].text, "Wirklich neu?");
  EXPECT_EQ(plat::dialog_message_boxes()[0].flags, plat::MB_OKCANCEL | plat::MB_ICONWARNING);
  EXPECT_EQ(editorDoc.mapWidth, 240);
  EXPECT_EQ(documentPath, "alt.map");
  EXPECT_TRUE(view.titles.empty());
}

TEST_F(NewMapTest, OkMakesAnEmptyHundredByHundredMapButKeepsTheMarks) {
  // The minimap window is created first, while the old 240 by 37 map is open, so the size checked
  // at the end has to come from new_map.
  MinimapWindow minimap(nullptr);
  plat::dialog_script_answers({plat::IDOK});
  new_map();
  EXPECT_EQ(editorDoc.mapWidth, 100);
  EXPECT_EQ(editorDoc.mapHeight, 100);
  EXPECT_EQ(editorDoc.cell(3, 4).height, 0);
  EXPECT_EQ(editorDoc.editorTroopCount, 0);
  EXPECT_EQ(cellMarks[4][3], 1) << "cell marks outlive the document";
  EXPECT_EQ(documentPath, "");
  // Comparing the whole list also checks that the title was set exactly once. Without a path it is
  // the bare program name, with no " - " behind it.
  EXPECT_EQ(view.titles, std::vector<std::string>{"GrimEd"});
  EXPECT_EQ(viewScrollX, 0);
  EXPECT_EQ(viewScrollY, 0);
  EXPECT_EQ(minimapPictureWidth, 100);
  EXPECT_EQ(minimapPictureHeight, 100);
  EXPECT_EQ(minimap.size(), QSize(100, 100));
  EXPECT_EQ(minimap.pos(), QPoint(265, 80));
}

TEST_F(NewMapTest, TheMinimapShowsTheNewMapEvenAtTheSamePaddedSize) {
  editorDoc.mapWidth = editorDoc.mapHeight = 99;  // pads to 100, as the new map
  MinimapWindow minimap(nullptr);
  set_minimap_mode(kMinimapHeight);
  // Guards the last check: cell (3, 4) has height 9 from the fixture and (5, 5) was left alone. If
  // both had the same colour already, their being equal after new_map would prove nothing.
  ASSERT_NE(minimap_pixel(3, 4), minimap_pixel(5, 5));
  plat::dialog_script_answers({plat::IDOK});
  new_map();
  EXPECT_EQ(minimap_pixel(3, 4), minimap_pixel(5, 5)) << "the old height still shows";
}

class SaveMapTest : public DocumentTest {};

TEST_F(SaveMapTest, SaveOnANewDocumentAsksForANameAndThenWritesWithoutAsking) {
  const std::string path = in_folder("map", "neu.map");
  // Only one answer is given. A second dialog would find the script empty and count as cancelled,
  // but it would still be recorded in requests, which is what the second count below looks at.
  ScriptedChooser::answers = {path};
  save_map();
  ASSERT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_TRUE(ScriptedChooser::requests[0].save);
  EXPECT_STREQ(ScriptedChooser::requests[0].filters[0].pattern, "*.map");
  EXPECT_EQ(documentPath, path);
  EXPECT_EQ(view.titles, std::vector<std::string>{"GrimEd - " + path});
  // in_folder gives the backslash path that the editor works with, host the real path of the same
  // file on the test machine.
  EXPECT_EQ(file_bytes(host("map", "neu.map")), map_file_bytes(editorDoc));

  // The document is changed between the saves, so the comparison after the second one fails if
  // that save wrote nothing.
  editorDoc.cell(1, 1).height = 7;
  save_map();
  EXPECT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_EQ(file_bytes(host("map", "neu.map")), map_file_bytes(editorDoc));
}

TEST_F(SaveMapTest, ACancelledOrFailedSaveKeepsTheNameAndTheTitle) {
  struct Case {
    const char* name;
    std::string answer;
  };
  // The scripted chooser takes an empty answer as a cancel. The folder "fehlt" is never created,
  // so the second case gets past the dialog and fails in the writer.
  const Case cases[] = {{"cancelled", ""}, {"into a missing folder", in_folder("fehlt", "x.map")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    documentPath.clear();
    view.titles.clear();
    ScriptedChooser::answers = {c.answer};
    save_map_as();
    EXPECT_EQ(documentPath, "");
    EXPECT_TRUE(view.titles.empty());
  }
  // Counted over both cases: the cancel shows no box, the failed write shows one.
  EXPECT_EQ(box_texts().size(), 1u) << "the writer reports its failure";
}

class OpenMapTest : public DocumentTest {
 protected:
  void write_map(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write_bytes("map/" + name, bytes);
  }
};

TEST_F(OpenMapTest, OpensTheChosenDocumentNamesItAndFitsTheMinimap) {
  MinimapWindow minimap(nullptr);
  // Neither 41 nor 6 is a multiple of four, so the padding of the minimap picture becomes visible
  // below.
  testdata::MapDescription description(41, 6);
  description.cell(2, 3).height = 5;
  write_map("klein.map", testdata::map_document_bytes(testdata::MapForm::current, description));
  const std::string path = in_folder("map", "klein.map");
  ScriptedChooser::answers = {path};
  open_map();
  ASSERT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_FALSE(ScriptedChooser::requests[0].save);
  EXPECT_EQ(editorDoc.mapWidth, 41);
  EXPECT_EQ(editorDoc.cell(2, 3).height, 5);
  EXPECT_EQ(documentPath, path);
  EXPECT_EQ(view.titles, std::vector<std::string>{"GrimEd - " + path});
  // The picture's sides are rounded up to multiples of four, 41 to 44 and 6 to 8, while the window
  // keeps the map's own 41 by 6.
  EXPECT_EQ(minimapPictureWidth, 44);
  EXPECT_EQ(minimapPictureHeight, 8);
  EXPECT_EQ(minimap.size(), QSize(41, 6));
}

TEST_F(OpenMapTest, AnOpenedDocumentShowsItsFirstCellInTheMiddleOfTheView) {
  // One odd and one even size: half of 21 columns is 10 after rounding down, half of 8 rows is 4.
  // These are the cells expected to the left of and above the scroll cell.
  viewColumns = 21;
  viewRows = 8;
  viewScrollX = 30;
  viewScrollY = 4;
  write_map("klein.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(41, 6)));
  ScriptedChooser::answers = {in_folder("map", "klein.map")};
  open_map();
  EXPECT_EQ(viewScrollX, 0);
  EXPECT_EQ(viewScrollY, 0);
  // The view is centred on its scroll cell: columns -10..10 and rows -4..3 are shown, so the cells
  // left of and above cell (0, 0) stay empty.
  int32_t x = 0, y = 0;
  // cell_to_pixel works in place: x and y go in as column and row and come back as pixels.
  cell_to_pixel(x, y);
  // Row 0 is an even row, so its cells are shifted by kEvenRowShift on top of the ten full cell
  // widths.
  EXPECT_EQ(x, kEvenRowShift + 10 * kCellPixelWidth);
  EXPECT_EQ(y, kCellTopMargin + 4 * kCellPixelHeight);
}

TEST_F(OpenMapTest, TheMinimapShowsTheTilesColoursInItsNormalMode) {
  MinimapWindow minimap(nullptr);
  ASSERT_EQ(minimapMode, kMinimapNormal);
  write_map("Beispiel.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::make_sample_document()));
  ScriptedChooser::answers = {in_folder("map", "Beispiel.map")};
  open_map();
  ASSERT_EQ(editorDoc.mapWidth, 40);
  // ASSERT ends the test at the first bad cell; EXPECT would print a line for each of them.
  for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
    for (int32_t c = 0; c < editorDoc.mapWidth; ++c) ASSERT_NE(minimap_pixel(c, r), 0u) << c << "," << r;
  EXPECT_NE(minimap_pixel(30, 20), minimap_pixel(0, 10)) << "the lake and the grass";

  plat::dialog_script_answers({plat::IDOK});
  new_map();
  // A new map has one ground everywhere, so its first cell gives the colour that all 100 by 100
  // cells must show. It must not be 0, or an unpainted picture would pass the loop as well.
  const uint32_t ground = minimap_pixel(0, 0);
  EXPECT_NE(ground, 0u);
  for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
    for (int32_t c = 0; c < editorDoc.mapWidth; ++c) ASSERT_EQ(minimap_pixel(c, r), ground) << c << "," << r;
}

TEST_F(OpenMapTest, AFileThatWasNotReadNamesNothing) {
  // This file exists, unlike the missing one, so it is its content that makes the read fail.
  write_map("kaputt.map", {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0, 0});
  struct Case {
    const char* name;
    std::string answer;
  };
  const Case cases[] = {
      {"cancelled", ""}, {"missing", in_folder("map", "fehlt.map")}, {"damaged", in_folder("map", "kaputt.map")}};
  // Set once for all three cases, since none of them may touch it; the width of 100 is that of the
  // document already open.
  documentPath = "alt.map";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedChooser::answers = {c.answer};
    open_map();
    EXPECT_EQ(documentPath, "alt.map");
    EXPECT_TRUE(view.titles.empty());
    EXPECT_EQ(editorDoc.mapWidth, 100);
  }
}

class CompileTest : public DocumentTest {};

TEST_F(CompileTest, CompilesTheDocumentIntoTheChosenLevelFileAndSaysSo) {
  ScriptedChooser::answers = {in_folder("Compiled", "level.gh2")};
  compile_current_level();
  ASSERT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_STREQ(ScriptedChooser::requests[0].filters[0].pattern, "*.gh2");
  EXPECT_EQ(ScriptedChooser::proposals[0], "") << "a new document has no name to offer";
  gh2test::LevelFileContents level;
  // check_level_file returns an error text, so an empty string means that the file passed; the
  // values it read are left in level.
  EXPECT_EQ(gh2test::check_level_file(file_bytes(host("Compiled", "level.gh2")), &level), "");
  EXPECT_EQ(level.width, 100);
  EXPECT_EQ(view.status[0], "Level compiliert: " + in_folder("Compiled", "level.gh2"));
}

TEST_F(CompileTest, OffersTheDocumentsOwnNameWithGh2) {
  // The folder is cut off at a backslash or a slash, and the ending is replaced whatever its case:
  // "/home/a/map/burg.MAP" becomes "burg.gh2". A name without an ending gets one, and an empty
  // path stays empty.
  const std::pair<const char*, const char*> cases[] = {{"c:\\karten\\Beispiel.map", "Beispiel.gh2"},
                                                       {"/home/a/map/burg.MAP", "burg.gh2"},
                                                       {"ohne_endung", "ohne_endung.gh2"},
                                                       {"", ""}};
  for (const auto& [document, level] : cases) EXPECT_EQ(level_file_name(document), level) << document;
  documentPath = in_folder("map", "Beispiel.map");
  // No answer is scripted, so the dialog counts as cancelled; the chooser has recorded the
  // proposed name by then.
  compile_current_level();
  ASSERT_EQ(ScriptedChooser::proposals.size(), 1u);
  EXPECT_EQ(ScriptedChooser::proposals[0], "Beispiel.gh2");
}

TEST_F(CompileTest, ALevelThatCannotBeWrittenIsReportedInTheStatusBarToo) {
  const std::string path = in_folder("fehlt", "level.gh2");  // a folder that does not exist
  ScriptedChooser::answers = {path};
  compile_current_level();
  // A failed compile is told twice, in one message box and in the status bar, and the status text
  // differs from that of a success.
  EXPECT_EQ(box_texts().size(), 1u) << "the compiler's own message";
  EXPECT_EQ(view.status[0], "Level nicht compiliert: " + path);
}

TEST_F(CompileTest, ACancelledDialogCompilesNothing) {
  // The fixture leaves the answer script empty, so both dialogs are cancelled; each command still
  // asks once, which makes two requests.
  compile_current_level();
  batch_compile_command();
  EXPECT_EQ(ScriptedChooser::requests.size(), 2u);
  EXPECT_TRUE(fs::is_empty(start() / "Compiled"));
}

TEST_F(CompileTest, TheBatchCompilesEveryPairOfTheChosenListAndCountsThem) {
  write_bytes("map/a.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(12, 7)));
  // Each line holds a document and its level file, separated by a space. The second document does
  // not exist, so one of two pairs compiles, and the failed one still counts in the total.
  write("map/liste.txt", in_folder("map", "a.map") + " " + in_folder("Compiled", "a.gh2") + "\r\n" +
                             in_folder("map", "fehlt.map") + " " + in_folder("Compiled", "b.gh2") + "\r\n");
  ScriptedChooser::answers = {in_folder("map", "liste.txt")};
  batch_compile_command();
  EXPECT_STREQ(ScriptedChooser::requests.at(0).filters[0].pattern, "*.txt");
  gh2test::LevelFileContents level;
  EXPECT_EQ(gh2test::check_level_file(file_bytes(host("Compiled", "a.gh2")), &level), "");
  // The width 12 shows that the level came from a.map and not from the open document, which is 100
  // wide.
  EXPECT_EQ(level.width, 12);
  EXPECT_EQ(view.status[0], "1 von 2 Level compiliert: " + in_folder("map", "liste.txt"));
}

TEST_F(CompileTest, TheBatchRefusesAFileThatIsNoListWithAMessage) {
  write_bytes("map/a.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(12, 7)));
  struct Case {
    const char* name;
    std::string answer;
    const char* message;
  };
  const Case cases[] = {{"a document", in_folder("map", "a.map"), "Keine Liste zum Compilieren: "},
                        {"a missing file", in_folder("map", "fehlt.txt"), "Die Liste "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Message boxes and status text pile up across the cases, so both are cleared to let each case
    // count only its own.
    plat::dialog_clear();
    view.status[0].clear();
    ScriptedChooser::answers = {c.answer};
    batch_compile_command();
    const std::vector<std::string> texts = box_texts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix: the message
    // followed by the path, with any text after it.
    EXPECT_EQ(texts[0].rfind(c.message + c.answer, 0), 0u) << texts[0];
    EXPECT_EQ(view.status[0], "");
    EXPECT_EQ(editorDoc.mapWidth, 100) << "no document was loaded";
  }
  EXPECT_TRUE(fs::is_empty(start() / "Compiled"));
}

class LibraryCommandTest : public DocumentTest {
 protected:
  // Runs before the base class destroys its ui and view members, so the library windows are reset
  // while those still exist.
  ~LibraryCommandTest() override { reset_document_commands(); }
  static int32_t count() { return editorFrame.userLibraryCount; }
  // A slot without a window gives "-", so a wrong count shows as a failed comparison and not as a
  // null pointer access.
  static QString title(int32_t k) { return userLibraryWindows[k] ? userLibraryWindows[k]->windowTitle() : "-"; }
};

TEST_F(LibraryCommandTest, NineWindowsAtMostEachNewOneActive) {
  // Ten calls for nine slots: the tenth adds nothing and leaves the ninth library, index 8,
  // active.
  for (int i = 0; i < 10; ++i) new_library();
  EXPECT_EQ(count(), 9);
  EXPECT_EQ(activeUserLibrary, 8);
  // The active library is kept twice, as an index and as a pointer in editorFrame; both have to
  // name the same record.
  EXPECT_EQ(editorFrame.activeUserLibrary, &userLibraryRecords[8]);
  EXPECT_EQ(title(0), "Bibliothek");
  EXPECT_EQ(userLibraryWindows[0]->pos(), QPoint(800, 300));
  EXPECT_EQ(userLibraryWindows[0]->size(), QSize(200, 200));
  ScriptedChooser::answers = {in_folder("map", "x.pat")};
  open_library();
  EXPECT_TRUE(ScriptedChooser::requests.empty()) << "no dialog with nine libraries open";
}

TEST_F(LibraryCommandTest, SaveAsksOnceThenWritesToTheStoredPathAndOpenReadsItBack) {
  new_library();
  // The counts are set by hand and have to agree with the data: one item, and 128 bytes both in
  // cellData and in cellDataSize.
  userLibraryRecords[0].items = {{0, 128}};
  userLibraryRecords[0].cellData.assign(128, 7);
  userLibraryRecords[0].itemCount = 1;
  userLibraryRecords[0].itemTableSize = 8;
  userLibraryRecords[0].cellDataSize = 128;
  const std::string path = in_folder("map", "bib.pat");
  ScriptedChooser::answers = {path};
  save_library();
  // The first save stored the path in the record, so this one writes without a dialog.
  save_library();
  EXPECT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_EQ(userLibraryRecords[0].path, path);
  EXPECT_EQ(title(0), QString::fromStdString("Bibliothek - " + path));

  ScriptedChooser::answers = {path};
  // Opening adds a library and does not replace the active one, so record 1 can be compared with
  // the saved record 0.
  open_library();
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(activeUserLibrary, 1);
  EXPECT_EQ(userLibraryRecords[1].itemCount, 1);
  EXPECT_EQ(userLibraryRecords[1].cellData, userLibraryRecords[0].cellData);
  EXPECT_EQ(title(1), QString::fromStdString("Bibliothek - " + path));
}

TEST_F(LibraryCommandTest, AFailedSaveOrOpenNamesNoFile) {
  new_library();
  // Answers are used up in order: the first goes to save_library_as, the second to open_library.
  ScriptedChooser::answers = {in_folder("fehlt", "bib.pat"), in_folder("map", "fehlt.pat")};
  save_library_as();
  EXPECT_EQ(userLibraryRecords[0].path, "");
  EXPECT_EQ(title(0), "Bibliothek");
  open_library();
  // A failed open still leaves its new library behind, with the plain title and no path.
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(title(1), "Bibliothek");
}

TEST_F(LibraryCommandTest, SavingWithoutALibraryAsksNothing) {
  save_library();
  save_library_as();
  EXPECT_TRUE(ScriptedChooser::requests.empty());
}

TEST_F(LibraryCommandTest, ANewLibraryEnablesTheLibraryItemsOfTheMainFrame) {
  MainFrame frame;
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    ASSERT_FALSE(frame.command_action(id)->isEnabled()) << id;
  new_library();
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    EXPECT_TRUE(frame.command_action(id)->isEnabled()) << id;
  EXPECT_EQ(userLibraryWindows[0]->parentWidget(), &frame);
  // The library window is a child of the local frame, which deletes its children when the test
  // ends. The windows have to be reset before that; the fixture's destructor runs only after the
  // frame is gone.
  reset_document_commands();
}

}  // namespace
