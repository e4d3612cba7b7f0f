// The image export: its size question and the picture it writes.
#include "editor/ui/export_tga.h"

#include "document_commands_fixture.h"
#include "editor/editor_document.h"
#include "editor/tga_file.h"
#include "platform/sys/paths.h"

namespace {

TEST(WholeMapSizeTest, RowsAreWholeWordsAndTheQuestionCountsWholeMegabytes) {
  struct Case {
    int32_t columns, rows, width, height;
    const char* question;
  };
  // The widths fit columns * 42 + 21 rounded up to a multiple of four: 100 columns give 4221 and
  // so 4224, 99 give 4179 and so 4180. The heights are rows * 34 + 17, unrounded. At two bytes a
  // pixel, 4224 * 3417 takes 28866816 bytes, which is 27 whole megabytes of 1048576; a single cell
  // takes 6528 bytes and shows as 0.
  const Case cases[] = {
      {100, 100, 4224, 3417, "Tga wird ca. 27 MB gro\337. Fortfahren?"},
      {99, 100, 4180, 3417, "Tga wird ca. 27 MB gro\337. Fortfahren?"},
      {1, 1, 64, 51, "Tga wird ca. 0 MB gro\337. Fortfahren?"},
      {500, 500, 21024, 17017, "Tga wird ca. 682 MB gro\337. Fortfahren?"},
  };
  for (const Case& c : cases) {
    const WholeMapSize size = whole_map_size(c.columns, c.rows);
    EXPECT_EQ(size.width, c.width) << c.columns;
    EXPECT_EQ(size.height, c.height) << c.rows;
    EXPECT_EQ(tga_size_question(c.columns, c.rows), c.question);
  }
}

class ExportTgaTest : public DocumentTest {};

TEST_F(ExportTgaTest, AsksWithTheSizeThenWritesTheWholeMapIntoTheChosenFile) {
  // Both scripted answers must be in place first, because the question and the file chooser run
  // inside the one call.
  plat::dialog_script_answers({plat::IDYES});
  ScriptedChooser::answers = {in_folder("pics", "karte.tga")};
  export_tga();
  ASSERT_GE(plat::dialog_message_boxes().size(), 1u);
  EXPECT_EQ(plat::dialog_message_boxes()[0].text, "Tga wird ca. 27 MB gro\337. Fortfahren?");
  EXPECT_EQ(plat::dialog_message_boxes()[0].flags, plat::MB_YESNO);
  ASSERT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_STREQ(ScriptedChooser::requests[0].filters[0].pattern, "*.tga");
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::read_file(host("pics", "karte.tga").string(), file));
  ASSERT_EQ(file.size(), kTgaHeaderBytes + 4224u * 3417u * 2u);
  // TGA keeps its width and height little-endian at bytes 12 and 14: 4224 is 0x1080, so byte 12
  // holds 0x80 and byte 13 holds 0x10.
  EXPECT_EQ(file[12] | file[13] << 8, 4224);
  EXPECT_EQ(file[14] | file[15] << 8, 3417);
}

TEST_F(ExportTgaTest, NoOrACancelledDialogWritesNothing) {
  // The first run takes the No. The second takes the Yes but has no scripted file name, which
  // counts as cancelling.
  plat::dialog_script_answers({plat::IDNO, plat::IDYES});
  export_tga();
  EXPECT_TRUE(ScriptedChooser::requests.empty()) << "No ends the command before the dialog";
  export_tga();
  EXPECT_EQ(ScriptedChooser::requests.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(start() / "pics"));
}

}  // namespace
