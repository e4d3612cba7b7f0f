/*
 * Checks the editor's start at three levels: the command line parser alone, the splash window's
 * picture, and grimed_main as a whole inside the test process. For a whole run, a timer set up
 * beforehand fires in the editor's own event loop, copies what is on show into a record and closes
 * the frame so that grimed_main returns. The tests then compare the return value, that record, the
 * recorded message boxes and the files left in the start folder. What needs a live window must be
 * taken in the timer, because the main frame is gone once the run is over.
 */
#include "editor/ui/editor_startup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_options.h"
#include "editor/game_archives.h"
#include "editor/ui/hooks.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/reset.h"
#include "editor/ui/startup_window.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"

namespace {

struct CommandLineCase {
  const char* line;
  // The value noGraphicsArchive must have after parsing: 1 leaves the archive out, 0 keeps it.
  int32_t noGraphics;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
 protected:
  gh2test::ResetState state{reset_editor_options};
};

TEST_P(CommandLineTest, OnlyALeadingMinusNoehtLeavesOutTheGraphicsArchive) {
  // Starts from the opposite of the expected value, so the parser has to write the flag in both
  // directions; a line that expects 0 begins with 1.
  noGraphicsArchive = 1 - GetParam().noGraphics;
  parse_editor_command_line(GetParam().line);
  EXPECT_EQ(noGraphicsArchive, GetParam().noGraphics) << GetParam().line;
}

// The accepted lines show that blanks may follow the minus and that further arguments may follow
// the word. The others pin down that case matters, that nothing may precede the minus, not even a
// blank, and that the word must end where it does.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest,
                         ::testing::Values(CommandLineCase{"-noeht", 1}, CommandLineCase{"-noeht x.map", 1},
                                           CommandLineCase{"- noeht", 1}, CommandLineCase{"-NOEHT", 0},
                                           CommandLineCase{"noeht", 0}, CommandLineCase{"x -noeht", 0},
                                           CommandLineCase{" -noeht", 0}, CommandLineCase{"-noehtx", 0},
                                           CommandLineCase{"", 0}));

// The columns of a stripe row that are not black.
std::vector<int> lit_columns(const QImage& picture, int y) {
  // The mask drops the alpha byte, which is 0xFF even for black in an opaque image.
  std::vector<int> columns;
  for (int x = 0; x < picture.width(); ++x)
    if ((picture.pixel(x, y) & 0xFFFFFF) != 0) columns.push_back(x);
  return columns;
}

// The buttons of a Yes/No/Cancel message box and of the open and save file dialogs (Qt's own, as
// without a desktop theme), as the user reads them, joined by "|".
std::string dialog_button_texts() {
  QStringList texts;
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    texts << box.button(b)->text().remove('&');
  for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog dialog;
    // Qt's own dialog is built from widgets, so its button box can be found as a child; a native
    // one would offer none to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // button() gives null for a button the box lacks, so the open dialog adds Open and Cancel and
    // the save dialog Save and Cancel. With the three of the message box that makes seven texts.
    for (QDialogButtonBox::StandardButton b :
         {QDialogButtonBox::Open, QDialogButtonBox::Save, QDialogButtonBox::Cancel})
      if (const QPushButton* button = buttons ? buttons->button(b) : nullptr) texts << button->text().remove('&');
  }
  return texts.join('|').toStdString();
}

class SplashTest : public EditorFolderTest {};

TEST_F(SplashTest, AShortLineLeavesNothingOfALongerOne) {
  StartupWindow splash;
  // The long line comes first, so any part of it that the second call fails to erase widens the
  // lit range measured below.
  splash.draw_progress("Einheitenansichten laden... und noch viel mehr Text bis zum Rand");
  splash.draw_progress("Rest...");
  const QImage& picture = splash.picture();
  // Both bounds start inverted, so a stripe without a lit pixel leaves right at -1 and below left,
  // which the assertion catches before the width and centre are judged.
  int left = picture.width();
  int right = -1;
  for (int y = StartupWindow::kStripeTop; y < StartupWindow::kStripeTop + StartupWindow::kStripeHeight; ++y) {
    for (int x : lit_columns(picture, y)) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(right, left) << "no text drawn";
  EXPECT_LT(right - left, 100);  // only the short line is left
  EXPECT_LE(std::abs((left + right) / 2 - StartupWindow::kTextCentre), 4);
  // Samples the stripe's top row from edge to edge: the background must be black there, also where
  // the long line had reached.
  for (int x : {0, 100, 539, 639}) EXPECT_EQ(picture.pixel(x, StartupWindow::kStripeTop) & 0xFFFFFF, 0u) << x;
}

TEST_F(SplashTest, ShowsStartupBmpOrStaysBlank) {
  {
    // Built before startup.bmp is written; the second window is created after it and must show the
    // file.
    StartupWindow blank;
    EXPECT_EQ(blank.picture().pixel(10, 10), blank.palette().color(QPalette::Window).rgb());
  }
  QImage picture(640, 480, QImage::Format_RGB32);
  picture.fill(QColor(200, 10, 20));
  ASSERT_TRUE(picture.save(QString::fromStdString((start() / "startup.bmp").string()), "BMP"));
  StartupWindow splash;
  EXPECT_EQ(splash.picture().pixel(10, 10), QColor(200, 10, 20).rgb());
  EXPECT_EQ(splash.size(), QSize(640, 480));
  EXPECT_EQ(splash.windowTitle(), "GrimEd");
}

// grimed_main in-process on the generated data set; what the running editor showed is kept, and the
// frame is closed (the recorder answers Yes) once it is up.
class StartupTest : public EditorDataTest {
 protected:
  // Taken while the frame is visible. It keeps its defaults when a run fails, so up stays false.
  struct Seen {
    bool up = false;
    QString title;
    QSize minimap;
    bool graphicsArchive = false;
    std::string buttons;  // of a question box and of a file dialog, without their accelerator marks
  };

  // Gives what grimed_main returns, 1 for a completed session and 0 for a failed start. It does
  // not clear seen, so one test can have only one run that brings up the frame: with up already
  // true, the timer would no longer close it.
  int run(std::vector<std::string> args) {
    // The program name goes in before the pointers are taken, since inserting moves the strings.
    // The closing null follows the convention for argv, and args.size() does not count it.
    args.insert(args.begin(), "GrimEd");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    QTimer watch;
    // Polls until the frame is visible. The check of seen.up keeps later ticks from closing it
    // again or overwriting the record, for example while a question box runs its own event loop.
    QObject::connect(&watch, &QTimer::timeout, [this] {
      MainFrame* frame = main_frame();
      if (!frame || !frame->isVisible() || seen.up) return;
      seen = {true, frame->windowTitle(), tool_window(ToolWindow::minimap)->size(), grfArchive.mapped(),
              dialog_button_texts()};
      frame->close();
    });
    watch.start(10);
    return grimed_main(static_cast<int>(args.size()), argv.data());
  }

  // Compares the whole text, so a box with an additional line does not count.
  int count_boxes(const std::string& text) const {
    const auto boxes = plat::dialog_message_boxes();
    return static_cast<int>(
        std::count_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.text == text; }));
  }

  gh2test::ResetState uiState{reset_editor_ui_state};
  Seen seen;
};

TEST_F(StartupTest, LoadsShowsTheWindowsAndWritesTheIniOnExit) {
  write_dataset();
  EXPECT_EQ(run({}), 1);
  EXPECT_TRUE(seen.up);
  EXPECT_EQ(seen.title, "GrimEd");
  EXPECT_EQ(seen.minimap, QSize(100, 100));
  EXPECT_TRUE(seen.graphicsArchive);
  // \303\226 is the UTF-8 form of Ö. Octal escapes end after three digits, whereas a hexadecimal
  // one would swallow the following "ff".
  EXPECT_EQ(seen.buttons, "Ja|Nein|Abbrechen|\303\226ffnen|Abbrechen|Speichern|Abbrechen")
      << "Qt's own texts speak German as the editor does";
  EXPECT_EQ(dialog_button_texts().substr(0, 4), "Yes|") << "the application is left as it was found";
  EXPECT_TRUE(std::filesystem::exists(start() / "GrimEd.ini"));
  EXPECT_EQ(startup_window(), nullptr);
  EXPECT_EQ(main_frame(), nullptr);

  const std::vector<std::string>& steps = kStartupStepTexts;
  // Other debug output is filtered out, but order and repeats are kept, so a step that is skipped,
  // doubled or out of turn fails the comparison.
  std::vector<std::string> shown;
  for (const std::string& line : plat::dialog_debug_output())
    if (std::find(steps.begin(), steps.end(), line) != steps.end()) shown.push_back(line);
  EXPECT_EQ(shown, steps);
}

TEST_F(StartupTest, NoehtStartsWithoutTheGraphicsArchive) {
  write_dataset();
  EXPECT_EQ(run({"-noeht"}), 1);
  EXPECT_TRUE(seen.up);
  EXPECT_FALSE(seen.graphicsArchive);
}

TEST_F(StartupTest, AFailedLoadShowsOneMessageNamingTheMissingFileAndGivesZero) {
  const std::filesystem::path cases[] = {start() / "KITypen.txt", start() / "objinfo.dat",
                                         start() / "art" / "art_grf.key", start() / "grf" / "grf.dat"};
  for (const std::filesystem::path& missing : cases) {
    SCOPED_TRACE(missing);
    // Each round clears the recorded boxes and writes the data set anew, so the counts and the
    // missing file belong to this round alone.
    plat::dialog_clear();
    write_dataset();
    std::filesystem::remove(missing);
    EXPECT_EQ(run({}), 0);
    EXPECT_FALSE(seen.up);
    EXPECT_EQ(count_boxes("Fehler: Daten laden\nNicht gefunden: " + missing.lexically_normal().string()), 1);
    EXPECT_EQ(plat::dialog_message_boxes().size(), 1u);
    EXPECT_EQ(main_frame(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(start() / "GrimEd.ini"));
  }
}

TEST_F(StartupTest, AFileThatIsThereButCannotBeReadIsNotCalledMissing) {
  testdata::EditorDatasetOptions options;
  // The file is left out of the data set so that a directory can take its name: the path then
  // exists but cannot be read as a file, and the message must come without its "Nicht gefunden"
  // line.
  options.missingFile = "KITypen.txt";
  write_dataset(options);
  std::filesystem::create_directory(start() / "KITypen.txt");
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(count_boxes("Fehler: Daten laden"), 1);
}

TEST_F(StartupTest, AMissingMapViewFailsTheWindows) {
  write_dataset();
  // The data loads normally, so the failure belongs to the creation of the windows and has a
  // message of its own.
  editorUiHooks.makeMapView = [](QWidget*) -> QWidget* { return nullptr; };
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(count_boxes("Fehler: Fenster erstellen"), 1);
  EXPECT_EQ(main_frame(), nullptr);
}

}  // namespace
