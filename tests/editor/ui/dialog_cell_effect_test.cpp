// "Spezialeffekte / Gegenstände" through its dialog: the entry that acts at once, the radius and
// direction of an effect with a radius, and no way out but "Schließen".
#include "editor/ui/dialog_cell_effect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "editor/dialog_cell_properties.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "map_view_window_fixture.h"

namespace {

// Drives the cell effect dialog against one cell and checks which edits reach it at once and which
// wait for the closing button. The fixture supplies two effects, one of them with a radius, and
// the tests seed the cell before they construct the dialog, which shows the cell's values from
// then on.
constexpr int32_t kCol = 12, kRow = 7;

// Entries 1 "Rauch" (kind 5) and 2 "Quelle" (kind 31, with a radius).
class CellEffectDialogTest : public MapViewWindowTest {
 protected:
  CellEffectDialogTest() {
    sfxInfoCount = 2;
    std::strcpy(sfxInfos[0].name, "Rauch");
    sfxInfos[0].kind = 5;
    std::strcpy(sfxInfos[1].name, "Quelle");
    sfxInfos[1].kind = kRadiusEffectKind;
  }
  // QComboBox emits activated only for user interaction, so setCurrentIndex alone would not look
  // like a choice; the signal is sent by hand.
  static void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  EditorCell& target = cell(kCol, kRow);
};

TEST_F(CellEffectDialogTest, TheRadiusIsStoredBelow250AndTheDirectionWhenChosen) {
  struct Case {
    const char* radius;
    uint8_t stored;
  };
  // 249 is the largest radius taken. 250 and text that is no number leave the seeded 40 in place.
  const Case cases[] = {{"250", 40}, {"249", 249}, {"weit", 40}};
  for (const Case& c : cases) {
    // Closing the dialog writes to the cell, so each case seeds it afresh. Effect 2 refers to
    // sfxInfos[1], as effect numbers start at 1.
    target.effect = 2;
    target.effectParamHigh = 40;
    target.effectParamLow = 3;
    CellEffectDialog dialog(kCol, kRow, nullptr);
    auto* radius = dialog.findChild<QLineEdit*>("ctl_1000");
    auto* direction = dialog.findChild<QComboBox*>("ctl_1167");
    EXPECT_TRUE(radius->isEnabled());
    EXPECT_EQ(radius->text(), "40");
    EXPECT_EQ(direction->currentText(), "2 Uhr");
    radius->setText(c.radius);
    // No activated signal is sent here, so the stored 0 shows that the direction is picked up
    // without one.
    direction->setCurrentIndex(0);  // "Kreis"
    dialog.findChild<QPushButton*>("ctl_1")->click();
    EXPECT_EQ(target.effectParamHigh, c.stored) << c.radius;
    EXPECT_EQ(target.effectParamLow, 0) << c.radius;
  }
}

TEST_F(CellEffectDialogTest, ChoosingAnEntryWritesItAtOnceAndAnotherEffectClearsTheBytes) {
  target.effectParamHigh = 40;
  target.effectParamLow = 3;
  lastEffect = 1;
  CellEffectDialog dialog(kCol, kRow, nullptr);
  auto* effect = dialog.findChild<QComboBox*>("ctl_1157");
  auto* radius = dialog.findChild<QLineEdit*>("ctl_1000");
  EXPECT_EQ(effect->currentText(), "Rauch");  // a cell without an effect shows the last one
  EXPECT_FALSE(radius->isEnabled());
  // The cell already holds the new effect here, before the dialog is closed.
  choose(effect, 2);
  EXPECT_EQ(target.effect, 2);
  EXPECT_TRUE(radius->isEnabled());
  choose(effect, 1);
  EXPECT_EQ(target.effect, 1);
  EXPECT_FALSE(radius->isEnabled());
  dialog.findChild<QPushButton*>("ctl_1")->click();
  EXPECT_EQ(lastEffect, 1);
  EXPECT_EQ(target.effectParamHigh, 0);
  EXPECT_EQ(target.effectParamLow, 0);
}

TEST_F(CellEffectDialogTest, EscapeDoesNotCloseIt) {
  CellEffectDialog dialog(kCol, kRow, nullptr);
  dialog.show();
  // QDialog turns the Escape key into reject(), so calling it directly stands for the key press.
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.findChild<QPushButton*>("ctl_1")->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
