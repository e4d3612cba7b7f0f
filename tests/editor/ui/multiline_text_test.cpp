// The multi-line texts of "Leveleigenschaften", "Infotexte" and the "Microcode" page: a text left
// alone keeps its stored bytes, a line break the user types is stored as "\r\n".
#include "editor/ui/multiline_text.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "editor/editor_document.h"
#include "editor/ui/dialog_level_info.h"
#include "editor/ui/mission_sheet.h"
#include "editor/ui/mission_sheet_dialogs.h"
#include "ui_test_support.h"

namespace {

// One dialog with a multi-line text: how the text is stored, the dialog opened on it, its edit and
// what the document holds after OK.
struct TextDialog {
  const char* name;
  std::function<void(const std::string&)> store;
  std::function<std::unique_ptr<QDialog>()> open;
  std::function<QPlainTextEdit*(QDialog&)> edit;
  std::function<std::string()> stored;
};

QPlainTextEdit* edit_named(QWidget& within, const char* name) { return within.findChild<QPlainTextEdit*>(name); }

const TextDialog kDialogs[] = {
    {"Leveleigenschaften", [](const std::string& t) { std::strcpy(editorDoc.generalDescription, t.c_str()); },
     [] { return std::make_unique<LevelInfoDialog>(nullptr); }, [](QDialog& d) { return edit_named(d, "ctl_1000"); },
     [] { return std::string(editorDoc.generalDescription); }},
    {"Infotexte", [](const std::string& t) { editorDoc.victoryTexts[2][0][1][1] = t; },
     [] { return std::make_unique<InfoTextsDialog>(2, 0, 1); }, [](QDialog& d) { return edit_named(d, "ctl_1001"); },
     [] { return editorDoc.victoryTexts[2][0][1][1]; }},
    {"Microcode", [](const std::string& t) { editorDoc.missionMicrocodeText = t; },
     [] { return std::make_unique<MissionSheet>(); },
     [](QDialog& d) { return edit_named(*static_cast<MissionSheet&>(d).page(3), "ctl_1000"); },
     [] { return editorDoc.missionMicrocodeText; }},
};

struct TextCase {
  const char* before;
  const char* typed;  // typed at the end of the text, '\n' as the Return key; empty: left alone
  const char* after;
};

const TextCase kCases[] = {
    {"Zeile 1\r\nZeile 2", "", "Zeile 1\r\nZeile 2"},
    {"Zeile 1\r\n\r\nZeile 3\r\n", "", "Zeile 1\r\n\r\nZeile 3\r\n"},
    {"Zeile 1\nZeile 2", "", "Zeile 1\nZeile 2"},  // an odd line end the user did not touch stays
    {"Br\374cke\r\nFurt", "", "Br\374cke\r\nFurt"},
    {"Zeile 1\r\nZeile 2", "\nZeile 3", "Zeile 1\r\nZeile 2\r\nZeile 3"},
    {"", "a\nb", "a\r\nb"},
    {"Zeile 1\nZeile 2", "!", "Zeile 1\r\nZeile 2!"},  // once edited, every line end is stored as "\r\n"
};

void type_at_end(QPlainTextEdit& edit, const char* typed) {
  edit.moveCursor(QTextCursor::End);
  for (const char* c = typed; *c != '\0'; ++c) {
    if (*c == '\n')
      QTest::keyClick(&edit, Qt::Key_Return);
    else
      QTest::keyClicks(&edit, QString(QChar(*c)));
  }
}

class MultilineTextTest : public ::testing::Test {
 protected:
  uitest::UiState ui;
  uitest::RecordingFrameView view;
};

TEST_F(MultilineTextTest, OkKeepsUntouchedBytesAndStoresTypedLineBreaksAsCrLf) {
  for (const TextDialog& dialog : kDialogs) {
    for (const TextCase& k : kCases) {
      SCOPED_TRACE(testing::Message() << dialog.name << ": " << testing::PrintToString(std::string(k.before)) << " + "
                                      << testing::PrintToString(std::string(k.typed)));
      dialog.store(k.before);
      std::unique_ptr<QDialog> shown = dialog.open();
      QPlainTextEdit* edit = dialog.edit(*shown);
      ASSERT_NE(edit, nullptr);
      type_at_end(*edit, k.typed);
      shown->findChild<QPushButton*>("ctl_1")->click();
      EXPECT_EQ(dialog.stored(), k.after);
    }
  }
}

TEST_F(MultilineTextTest, TheEditShowsEachStoredLineEndAsOneLineBreak) {
  QPlainTextEdit edit;
  for (const char* stored : {"a\r\nb", "a\nb"}) {
    show_stored_text(edit, stored);
    EXPECT_EQ(edit.toPlainText(), "a\nb") << testing::PrintToString(std::string(stored));
    EXPECT_EQ(edit.blockCount(), 2);
  }
}

}  // namespace
