// "Einheiteneigenschaften" through its dialog: the formation list and the turns that act at once
// (a refused change shows the troop's formation again), and "Schließen" storing the troop's values.
#include "editor/ui/dialog_unit_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <string>

#include "editor/editor_document.h"
#include "editor/formation_layout.h"
#include "editor/game_tables.h"
#include "editor/troop_marks.h"
#include "map_view_window_fixture.h"

namespace {

// Sets up one placed troop and small AI and item tables, all before a dialog exists, because the
// dialog fills its controls from these globals when it is built.
class UnitPropertiesDialogTest : public MapViewWindowTest {
 protected:
  // Troop 0 "Ritter" of three figures in a row to the right of (50, 50), formation "Reihe 1"; two
  // AI types and the items "Schwert" (id 4) and "Ring" (id 9) between an effect that is no item.
  UnitPropertiesDialogTest() {
    EditorDocument& d = editorDoc;
    name_troop(0, "Ritter", 3, 20);
    Troop& t = d.editorTroops[0];
    t.figureCount = 3;
    t.fullStrength = 3;
    t.formation = kReihe1;
    for (int i = 0; i < 3; ++i) {
      // The figures are appended to the document's shared figure list; the troop keeps only their
      // indices.
      const int32_t f = d.editorFigureCount++;
      d.editorFigures[f].col = static_cast<int16_t>(i);
      t.figureList[i] = static_cast<uint16_t>(f);
    }
    mark_troop(0, {50, 50});
    // The modes 3 and 8 differ from the rows 0 and 1, so a dialog that stored the row in place of
    // the mode would fail the tests.
    aiTypeNameCount = 2;
    std::strcpy(aiTypeNames[0].name, "Passiv");
    aiTypeNames[0].aiMode = 3;
    std::strcpy(aiTypeNames[1].name, "Angriff");
    aiTypeNames[1].aiMode = 8;
    sfxInfoCount = 3;
    const struct {
      const char* name;
      int32_t itemId;
    } infos[] = {{"Schwert", 4}, {"Feuer", -1}, {"Ring", 9}};
    for (int i = 0; i < 3; ++i) {
      std::strcpy(sfxInfos[i].name, infos[i].name);
      sfxInfos[i].itemId = infos[i].itemId;
    }
  }
  template <class Control>
  Control* control(UnitPropertiesDialog& dialog, const char* name) {
    return dialog.findChild<Control*>(name);
  }
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // signal is sent by hand after the row is set.
  static void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
};

TEST_F(UnitPropertiesDialogTest, AFormationThatFitsActsAtOnceAndARefusedOneShowsTheOldAgain) {
  UnitPropertiesDialog dialog(50, 50, nullptr);
  auto* formation = control<QComboBox>(dialog, "ctl_1068");
  EXPECT_EQ(control<QLabel>(dialog, "ctl_1159")->text(), "Ritter");
  EXPECT_EQ(formation->currentText(), "Reihe 1");

  choose(formation, 2);  // "Keil"
  // The formation is kept twice, in the upper 16 bits of the cell's troopPlacement and in the
  // troop itself; both have to change together.
  EXPECT_EQ(editorDoc.cell(50, 50).troopPlacement >> 16, static_cast<uint32_t>(kKeil));
  EXPECT_EQ(editorDoc.editorTroops[0].formation, kKeil);

  control<QPushButton>(dialog, "ctl_1072")->click();  // "Rechts"
  EXPECT_EQ(editorDoc.editorTroops[0].facing, 1);
  control<QPushButton>(dialog, "ctl_1071")->click();  // "Links"
  EXPECT_EQ(editorDoc.editorTroops[0].facing, 0);

  // Another troop's figures all around: "Reihe 1" cannot be laid out.
  for (int r = 45; r <= 55; ++r)
    for (int c = 45; c <= 55; ++c)
      if (editorDoc.cell(c, r).troopRef == kNoTroop) editorDoc.cell(c, r).troopRef = kCoveredTroopBase - 1;
  // Only free cells were filled, so the troop's own cells still hold it. The box already stands on
  // row 3 when the change is refused, so the dialog has to set it back to "Keil".
  choose(formation, 3);
  EXPECT_EQ(editorDoc.editorTroops[0].formation, kKeil);
  EXPECT_EQ(formation->currentText(), "Keil");
  // Two formation choices and two turns were made; a lower bound leaves room for extra repaints.
  EXPECT_GE(frame.mapRepaints, 4);
}

TEST_F(UnitPropertiesDialogTest, CloseStoresNameRealmBehaviourItemAndCampaignFlag) {
  Troop& t = editorDoc.editorTroops[0];
  std::strcpy(t.text, "Vorhut");
  // The dialog looks up the entry whose aiMode is 8, which is row 1, "Angriff".
  t.aiStance = 8;
  t.items[0] = 9;
  editorDoc.troopUnitTypes[0] = 20;  // neither hero nor levelled
  UnitPropertiesDialog dialog(50, 50, nullptr);
  EXPECT_EQ(control<QLineEdit>(dialog, "ctl_1000")->text(), "Vorhut");
  EXPECT_EQ(control<QComboBox>(dialog, "ctl_1160")->currentText(), "Zwerge");
  EXPECT_EQ(control<QComboBox>(dialog, "ctl_1161")->currentText(), "Angriff");
  auto* item = control<QComboBox>(dialog, "ctl_1162");
  // "Feuer" has item id -1 and is left out, so the rows no longer match the sfxInfos indices:
  // "Ring" is entry 2 of both, but "Schwert" is row 1 here and entry 0 there.
  ASSERT_EQ(item->count(), 3);  // "Leer", "Schwert", "Ring"
  EXPECT_EQ(item->currentText(), "Ring");
  EXPECT_FALSE(control<QComboBox>(dialog, "ctl_1069")->isEnabled());

  control<QLineEdit>(dialog, "ctl_1000")->setText(QString::fromUtf8("Nachhut über den Fluss"));
  // The realm's row is stored as the side itself, while the two other boxes are translated:
  // behaviour row 0 becomes mode 3, and item row 1 becomes id 4.
  control<QComboBox>(dialog, "ctl_1160")->setCurrentIndex(11);
  control<QComboBox>(dialog, "ctl_1161")->setCurrentIndex(0);
  item->setCurrentIndex(1);
  control<QCheckBox>(dialog, "ctl_1172")->setChecked(true);
  control<QPushButton>(dialog, "ctl_1")->click();
  // The troop text holds one byte per character: the two UTF-8 bytes of "ü" typed above become the
  // single byte \374.
  EXPECT_EQ(std::string(t.text), "Nachhut \374ber den Fluss");
  EXPECT_EQ(t.side, 11);
  EXPECT_EQ(t.aiStance.get(), 3);
  EXPECT_EQ(t.items[0], 4);
  // The mask looks at the campaign flag alone, whatever the other flag bits hold.
  EXPECT_EQ(t.troopFlags & 0x80, 0x80);
}

TEST_F(UnitPropertiesDialogTest, EscapeKeepsTheValues) {
  UnitPropertiesDialog dialog(50, 50, nullptr);
  control<QComboBox>(dialog, "ctl_1160")->setCurrentIndex(11);
  // QDialog calls reject() for the Escape key. The realm chosen above is dropped, unlike a
  // formation or a turn, which acts before the dialog closes.
  dialog.reject();
  EXPECT_EQ(editorDoc.editorTroops[0].side, 3);
}

}  // namespace
