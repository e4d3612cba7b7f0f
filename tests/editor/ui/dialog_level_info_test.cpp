// "Leveleigenschaften" through its dialog: the texts and flags shown and stored, cut to their stores.
#include "editor/ui/dialog_level_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <string>

#include "editor/editor_document.h"
#include "editor_folder_fixture.h"
#include "ui_test_support.h"

namespace {

// Fills editorDoc, opens the dialog on it and compares both ways: the controls after construction,
// the document after button 1 or after a reject. The dialog is built after the document is filled,
// since the tests expect its controls to show those values at once.
class LevelInfoDialogTest : public EditorFolderTest {
 protected:
  uitest::UiState ui;
  uitest::RecordingFrameView view;
};

TEST_F(LevelInfoDialogTest, ShowsTheDocumentAndCloseStoresTheControlsCutToTheirStores) {
  std::strcpy(editorDoc.levelName, "Furt");
  std::strcpy(editorDoc.generalDescription, "Allgemein");
  editorDoc.missionParameters.mainVictoryCondition = 7;  // out of the list: shown and kept as 0
  editorDoc.missionParameters.multiplayer = 1;
  LevelInfoDialog dialog(nullptr);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1165")->text(), "Furt");
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("ctl_1000")->toPlainText(), "Allgemein");
  EXPECT_EQ(dialog.findChild<QComboBox*>("ctl_1166")->currentIndex(), 0);
  // The constructor itself writes the corrected 0 back, before a button is pressed.
  EXPECT_EQ(editorDoc.missionParameters.mainVictoryCondition, 0);
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("ctl_1171")->isChecked());

  // Both texts are longer than their stores: of 60 characters 49 stay, of 1600 there remain 1549.
  // The later comparison reads up to the terminating zero, so it also proves that the cut text is
  // terminated.
  dialog.findChild<QLineEdit*>("ctl_1165")->setText(QString(60, 'n'));
  dialog.findChild<QPlainTextEdit*>("ctl_1000")->setPlainText(QString(1600, 'g'));
  dialog.findChild<QPlainTextEdit*>("ctl_1001")->setPlainText(QString::fromUtf8("Brücke"));
  dialog.findChild<QComboBox*>("ctl_1166")->setCurrentIndex(5);
  dialog.findChild<QCheckBox*>("ctl_1171")->setChecked(false);
  dialog.findChild<QPushButton*>("ctl_1")->click();

  EXPECT_EQ(std::string(editorDoc.levelName), std::string(49, 'n'));
  EXPECT_EQ(std::string(editorDoc.generalDescription), std::string(1549, 'g'));
  // The octal escape ends after three digits; a hexadecimal one would take the following c as a
  // further digit.
  EXPECT_EQ(std::string(editorDoc.specialDescription), "Br\374cke");  // code page 1252
  EXPECT_EQ(editorDoc.missionParameters.mainVictoryCondition, 5);
  EXPECT_EQ(editorDoc.missionParameters.multiplayer, 0);
}

TEST_F(LevelInfoDialogTest, EscapeKeepsTheTexts) {
  std::strcpy(editorDoc.levelName, "Furt");
  LevelInfoDialog dialog(nullptr);
  dialog.findChild<QLineEdit*>("ctl_1165")->setText("Anders");
  // QDialog turns the Escape key into reject().
  dialog.reject();
  EXPECT_EQ(std::string(editorDoc.levelName), "Furt");
}

}  // namespace
