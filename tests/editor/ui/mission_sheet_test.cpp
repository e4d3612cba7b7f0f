// The sheet "Globale Missionsparameter" driven through its controls: each page takes its values when
// it is left, the microcode on apply; the victory conditions and their two dialogs.
#include "editor/ui/mission_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstring>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/ui/mission_sheet_dialogs.h"
#include "ui_test_support.h"

namespace {

// The pages in tab order. The values serve as indices for both sheet.page() and setCurrentIndex(),
// so they must follow the order of the tabs.
enum Page { kEnvironment, kStart, kVictory, kMicrocode };

// Works on the document's own mission record, which the sheet writes to directly, so the tests
// read results through m. The record is reset to its start-up values before each test.
class MissionSheetTest : public ::testing::Test {
 protected:
  uitest::UiState ui;
  MissionParameters& m = editorDoc.missionParameters;

  MissionSheetTest() {
    set_startup_mission_parameters(m);
    // The name is what the list shows and aiMode is what the record stores. Using 5 and 9 keeps a
    // stored mode from being mistaken for a list index.
    std::strcpy(aiTypeNames[0].name, "Defensiv");
    aiTypeNames[0].aiMode = 5;
    std::strcpy(aiTypeNames[1].name, "Angriff");
    aiTypeNames[1].aiMode = 9;
    aiTypeNameCount = 2;
  }

  template <typename W>
  static W* control(const QWidget* within, int id) {
    // Controls are found by object name. Numbers repeat from page to page (1000 is the start time
    // on one and the microcode on another), so the search has to start at the right page or
    // dialog.
    W* w = within->findChild<W*>(QString("ctl_%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  // click() acts like a user's press and does nothing on a disabled button.
  static void press(const QWidget* within, int id) { control<QPushButton>(within, id)->click(); }
  // Every value of the two value pages differs from the start-up record, party by party.
  void fill_record() {
    m.startTime = 1345;
    m.fogStrength = 3;
    m.fogVariability = 1;
    m.windDirection = 6;
    m.windStrength = 4;
    m.windVariability = 2;
    m.weather = 5;
    m.weatherVariability = 3;
    for (int p = 0; p < kMissionParties; ++p) {
      // Two values share the byte: the side in the low four bits and the deployment area in the
      // high four. Party 0 gets 8 and 13, stored as 0xD8.
      m.partySide[p] = static_cast<uint8_t>((p + 8) | (13 - p) << 4);
      m.specialArea[p] = static_cast<uint8_t>(p + 1);
      m.gold[p] = static_cast<int16_t>(2500 + p);  // beyond what the spin button steps to
      m.maxTroops[p] = static_cast<int16_t>(40 + p);
      // Shifting gives every party its own pattern, 0x7E for party 0 and 0x3F for party 1, so
      // columns that were mixed up would be noticed.
      m.troopKinds[p] = static_cast<uint8_t>(0x7E >> p);
      m.aiType[p] = p % 2 ? 9 : 5;
    }
  }
  // Party 0 with the kinds 0, 2, 4, ... and values 10 * slot, 10 * slot + 1.
  void give_conditions(int count) {
    // The tables are indexed by slot first and party second. Different numbers in every slot let a
    // test see which condition has moved where.
    for (int s = 0; s < count; ++s) {
      m.conditionKind[s][0] = static_cast<uint8_t>(2 * s);
      m.conditionValue1[s][0] = static_cast<int16_t>(10 * s);
      m.conditionValue2[s][0] = static_cast<int16_t>(10 * s + 1);
    }
    // The count decides how many slots are in use; without it the conditions above would not be
    // listed.
    m.primaryCount[0] = static_cast<uint8_t>(count);
  }
};

TEST_F(MissionSheetTest, ValuesRoundTripThroughEveryPage) {
  fill_record();
  give_conditions(3);
  editorDoc.missionMicrocodeText = "ZEIT:5";
  // A copy taken before the sheet exists, since building it could already change the record.
  const MissionParameters before = m;
  MissionSheet sheet;
  EXPECT_EQ(sheet.windowTitle(), "Globale Missionsparameter");
  const QStringList names = {"Environment", "Startbedingungen", "Siegbedingungen", "Microcode"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet.tabs()->tabText(i), names[i]);
  // Starting from page 0, this leaves every page at least once and returns to some, so each one
  // loads and stores its values before OK.
  for (int i : {1, 2, 3, 0, 2, 1}) sheet.tabs()->setCurrentIndex(i);
  press(&sheet, 1);
  // Compares the record byte by byte, so a changed field fails even if no control shows it.
  EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  EXPECT_EQ(editorDoc.missionMicrocodeText, "ZEIT:5");
}

TEST_F(MissionSheetTest, APageTakesItsControlsWhenItIsLeft) {
  MissionSheet sheet;
  const QWidget* env = sheet.page(kEnvironment);
  control<QLineEdit>(env, 1000)->setText("1230");
  control<QRadioButton>(env, 1146)->setChecked(true);  // top left
  // Each press of the button adds one, so three presses give the wind strength 3 checked below.
  for (int click = 0; click < 3; ++click) press(env, 1093);
  control<QComboBox>(env, 1103)->setCurrentIndex(6);
  control<QComboBox>(env, 1106)->setCurrentIndex(2);
  EXPECT_EQ(m.startTime, 1000);  // still only in the controls
  sheet.tabs()->setCurrentIndex(kStart);
  EXPECT_EQ(m.startTime, 1230);
  EXPECT_EQ(m.windDirection, 7);
  EXPECT_EQ(m.windStrength, 3);
  EXPECT_EQ(m.weather, 6);
  EXPECT_EQ(m.fogVariability, 2);

  const QWidget* start = sheet.page(kStart);
  // Party 2 is index 1 in the record. All controls used on this page belong to that column, apart
  // from none of the others being touched.
  control<QComboBox>(start, 1140)->setCurrentIndex(4);  // party 2: "Orks"
  control<QComboBox>(start, 1147)->setCurrentIndex(3);  // deployment "Gebiet 3"
  control<QComboBox>(start, 1176)->setCurrentIndex(1);  // "Angriff"
  control<QSpinBox>(start, 1143)->setValue(20);         // gold by the spin button
  control<QLineEdit>(start, 1144)->setText("1500");     // "Eht:" typed
  control<QCheckBox>(start, 1146)->setChecked(false);   // "Reiter"
  control<QCheckBox>(start, 1126)->setChecked(false);   // "keine Magie"
  sheet.tabs()->setCurrentIndex(kVictory);
  // Side 4 in the low half and area 3 in the high half give 0x34.
  EXPECT_EQ(m.partySide[1], 0x34);
  EXPECT_EQ(m.aiType[1], 9);
  EXPECT_EQ(m.gold[1], 20);
  EXPECT_EQ(m.maxTroops[1], 1500);
  // 0x7E has bits 0 and 7 clear, which are the two boxes unchecked above; the six others stay set.
  EXPECT_EQ(m.troopKinds[1], 0x7E);
  EXPECT_EQ(m.gold[0], 3000);  // the other columns as they were
  EXPECT_EQ(m.aiType[0], 0);
}

// Button 2 drops only what has not been stored yet. The start time went into the record when its
// page was left and is not taken back, while the gold and the microcode were still in their
// controls.
TEST_F(MissionSheetTest, AbbrechenTakesNothingStillInTheControls) {
  MissionSheet sheet;
  control<QLineEdit>(sheet.page(kEnvironment), 1000)->setText("1230");
  sheet.tabs()->setCurrentIndex(kMicrocode);
  control<QPlainTextEdit>(sheet.page(kMicrocode), 1000)->setPlainText("ZEIT:5");
  sheet.tabs()->setCurrentIndex(kStart);
  control<QLineEdit>(sheet.page(kStart), 1107)->setText("10");
  press(&sheet, 2);
  EXPECT_EQ(m.startTime, 1230);  // taken when its page was left
  EXPECT_EQ(m.gold[0], 3000);
  EXPECT_EQ(editorDoc.missionMicrocodeText, "");
}

TEST_F(MissionSheetTest, TheMicrocodeIsTakenOnApply) {
  editorDoc.missionMicrocodeText = "ZEIT:1";
  MissionSheet sheet;
  auto* edit = control<QPlainTextEdit>(sheet.page(kMicrocode), 1000);
  EXPECT_EQ(edit->toPlainText(), "ZEIT:1");
  edit->setPlainText("ZEIT:2\nWIND:1,2,3");
  sheet.tabs()->setCurrentIndex(kMicrocode);
  sheet.tabs()->setCurrentIndex(kEnvironment);
  EXPECT_EQ(editorDoc.missionMicrocodeText, "ZEIT:1");  // not on leaving the page
  // Apply stores the text and keeps the sheet open, so it can be edited again and then confirmed
  // with button 1.
  press(&sheet, 12321);
  EXPECT_EQ(editorDoc.missionMicrocodeText, "ZEIT:2\r\nWIND:1,2,3");  // line ends as the level files keep them
  edit->setPlainText("");
  press(&sheet, 1);
  EXPECT_EQ(editorDoc.missionMicrocodeText, "");
}

TEST_F(MissionSheetTest, AddingAConditionStopsAtEight) {
  give_conditions(7);
  MissionSheet sheet;
  sheet.tabs()->setCurrentIndex(kVictory);
  const QWidget* page = sheet.page(kVictory);
  auto* list = control<QListWidget>(page, 1141);
  EXPECT_EQ(list->count(), 7);
  // The row in the list of kinds is the number stored as the condition's kind.
  control<QListWidget>(page, 1140)->setCurrentRow(12);  // "Zeitlimit"
  press(page, 1142);
  EXPECT_EQ(m.primaryCount[0], 8);
  EXPECT_EQ(m.conditionKind[7][0], 12);
  // The new condition has no value yet, which its text shows as an x.
  EXPECT_EQ(list->item(7)->text(), "Zeitlimit: x");
  // All eight slots are taken, so the press must change neither the count nor the list.
  press(page, 1142);
  EXPECT_EQ(m.primaryCount[0], 8);
  EXPECT_EQ(list->count(), 8);

  control<QComboBox>(page, 1114)->setCurrentIndex(2);  // another party has its own list
  EXPECT_EQ(list->count(), 0);
  // Row 12 is still selected among the kinds, so the condition goes to slot 0 of party 2.
  press(page, 1142);
  EXPECT_EQ(m.primaryCount[2], 1);
  EXPECT_EQ(m.conditionKind[0][2], 12);
}

TEST_F(MissionSheetTest, RemovingAConditionMovesTheLaterOnesUp) {
  give_conditions(4);
  MissionSheet sheet;
  sheet.tabs()->setCurrentIndex(kVictory);
  const QWidget* page = sheet.page(kVictory);
  auto* list = control<QListWidget>(page, 1141);
  // Removes slot 1 of the kinds 0, 2, 4, 6. Slots 2 and 3 move up, which leaves 0, 4, 6 with the
  // first values 0, 20, 30.
  list->setCurrentRow(1);
  press(page, 1143);
  EXPECT_EQ(m.primaryCount[0], 3);
  const int kinds[] = {0, 4, 6};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(m.conditionKind[s][0], kinds[s]);
    // Slot 0 keeps its 0; later slots now hold the value of the slot after them, so slot 1 has 20
    // and slot 2 has 30.
    EXPECT_EQ(m.conditionValue1[s][0], 10 * (s ? s + 1 : 0));
  }
  // The slot that became free is set to -1, so no old value remains behind the count.
  EXPECT_EQ(m.conditionValue1[3][0], -1);
  EXPECT_EQ(m.conditionValue2[3][0], -1);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "20% müssen überleben");
}

TEST_F(MissionSheetTest, InfotexteOkReplacesTheThreeTextsAndAbbrechenKeepsThem) {
  // The same three indices as the dialog's arguments below; they select one group of three texts.
  std::string* texts = editorDoc.victoryTexts[3][0][1];
  texts[0] = "alt";
  texts[1] = "gewonnen";
  const auto edit_and_press = [](int button) {
    InfoTextsDialog dialog(3, 0, 1);
    EXPECT_EQ(dialog.windowTitle(), "Infotexte");
    EXPECT_EQ(control<QPlainTextEdit>(&dialog, 1000)->toPlainText(), "alt");
    control<QPlainTextEdit>(&dialog, 1000)->setPlainText("neu");
    control<QPlainTextEdit>(&dialog, 1001)->setPlainText("");
    control<QPlainTextEdit>(&dialog, 1002)->setPlainText("verloren");
    press(&dialog, button);
  };
  // Cancel has to come first: the helper expects the dialog to open with "alt", which also proves
  // that the cancelled edit was not kept.
  edit_and_press(2);
  EXPECT_EQ(texts[0], "alt");
  EXPECT_EQ(texts[1], "gewonnen");
  EXPECT_EQ(texts[2], "");
  edit_and_press(1);
  EXPECT_EQ(texts[0], "neu");
  // An emptied field replaces the old text; it does not mean "keep".
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], "verloren");
  EXPECT_EQ(editorDoc.victoryTexts[3][0][0][0], "");  // the other parties' texts stay
}

TEST_F(MissionSheetTest, ConditionParametersEnableTheKindsFieldsAndStoreThemOnClose) {
  // Kind 6 "Einheit erreicht Gebiet": a troop and an area. Troop 1 covers the unit-selected (4, 2).
  m.conditionKind[0][0] = 6;
  m.primaryCount[0] = 1;
  std::strcpy(editorDoc.editorTroops[1].name, "Zwerg");
  // Two troops in use, so that slot 1 counts as existing.
  editorDoc.editorTroopCount = 2;
  // A cell covered by a further figure stores the base minus the slot. The dialog must turn this
  // back into slot 1.
  editorDoc.cell(4, 2).troopRef = static_cast<int16_t>(kCoveredTroopBase - 1);
  cellMarks[2][4] = kMarkUnit;
  cellMarks[1][3] = kMarkObject;  // no troop there
  // The arguments are the party and then the slot, the reverse of conditionKind[slot][party].
  VictoryParamsDialog dialog(0, 0);
  EXPECT_EQ(dialog.windowTitle(), "Siegbedingungparameter");
  const std::pair<const char*, bool> groups[] = {{"Prozent", false}, {"Einheit", true},     {"Gebiet", true},
                                                 {"Objekt", false},  {"Gegenstand", false}, {"Zeit", false}};
  // Boxes are matched by title, so their order in the dialog does not matter.
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
    for (auto [title, enabled] : groups) {
      if (box->title() == QString::fromUtf8(title)) {
        EXPECT_EQ(box->isEnabled(), enabled) << title;
      }
    }
  }
  // Takes the troop from the cell marked as a unit and shows its name, though the record will
  // store its slot number.
  press(&dialog, 1147);
  EXPECT_EQ(control<QLineEdit>(&dialog, 1000)->text(), "Zwerg");
  control<QComboBox>(&dialog, 1148)->setCurrentIndex(12);
  control<QLineEdit>(&dialog, 1002)->setText("77");  // a field the kind does not use
  press(&dialog, 1);
  // Kind 6 keeps the troop's slot in the first value and the area in the second. The 77 typed into
  // a disabled group appears in neither.
  EXPECT_EQ(m.conditionValue1[0][0], 1);
  EXPECT_EQ(m.conditionValue2[0][0], 12);
}

TEST_F(MissionSheetTest, ConditionParametersKeepAValueWhoseFieldHoldsNoEntry) {
  // Kind 14 "Betrete Gebiet": area 5 for a time of 30; kind 11 with an item.
  m.conditionKind[0][0] = 14;
  m.conditionValue1[0][0] = 5;
  m.conditionValue2[0][0] = 30;
  m.conditionKind[1][0] = 11;
  m.conditionValue1[1][0] = 2;
  m.primaryCount[0] = 2;
  std::strcpy(sfxInfos[0].name, "Feuer");
  // An entry with item number -1 is no item and is left out of the list, so list rows and table
  // indices differ from here on.
  sfxInfos[0].itemId = -1;
  std::strcpy(sfxInfos[1].name, "Schwert");
  sfxInfos[1].itemId = 4;
  std::strcpy(sfxInfos[2].name, "Krone");
  sfxInfos[2].itemId = 7;
  sfxInfoCount = 3;
  {
    VictoryParamsDialog dialog(0, 0);
    EXPECT_EQ(control<QComboBox>(&dialog, 1148)->currentIndex(), 5);
    // An empty field holds no number, so storing must leave the 30 as it was instead of writing 0.
    control<QLineEdit>(&dialog, 1002)->setText("");
    press(&dialog, 1);
    EXPECT_EQ(m.conditionValue1[0][0], 5);
    EXPECT_EQ(m.conditionValue2[0][0], 30);
  }
  VictoryParamsDialog dialog(0, 1);
  auto* items = control<QComboBox>(&dialog, 1150);
  ASSERT_EQ(items->count(), 2);  // items only
  // The stored value 2 is Krone's index in the table, which is row 1 of the list because "Feuer"
  // is skipped.
  EXPECT_EQ(items->currentText(), "Krone");
  // Row 0 is "Schwert", whose table index is 1. Neither the row nor its item number 4 is what gets
  // stored.
  items->setCurrentIndex(0);
  press(&dialog, 1);
  EXPECT_EQ(m.conditionValue1[1][0], 1);   // the entry's index in the table
  EXPECT_EQ(m.conditionValue2[1][0], -1);  // no area chosen
}

}  // namespace
