// "Infotexte" of the mission parameters sheet.
#include "editor/dialog_info_texts.h"

#include "editor/editor_document.h"
#include "event_code_support.h"

namespace {

// Checks that open_info_texts() gives an editable copy of the three texts chosen by slot, list and
// party, and that editorDoc changes only when apply_info_texts() writes the copy back.
class InfoTextsTest : public gh2test::EventCodeTest {};

TEST_F(InfoTextsTest, OkReplacesTheThreeTextsOfOneSlotListAndParty) {
  // The last index selects the text: 0 is the description, 1 success and 2 impossible.
  editorDoc.victoryTexts[2][1][3][0] = "alt";
  editorDoc.victoryTexts[2][1][3][2] = "nie";
  editorDoc.victoryTexts[2][0][3][0] = "andere Liste";
  InfoTexts t = open_info_texts(2, 1, 3);
  EXPECT_EQ(t.description, "alt");
  EXPECT_EQ(t.impossible, "nie");
  t.description = "neu";
  t.success = "gewonnen";
  t.impossible = "";
  EXPECT_EQ(editorDoc.victoryTexts[2][1][3][0], "alt");  // nothing before OK
  apply_info_texts(2, 1, 3, t);
  EXPECT_EQ(editorDoc.victoryTexts[2][1][3][0], "neu");
  EXPECT_EQ(editorDoc.victoryTexts[2][1][3][1], "gewonnen");
  EXPECT_EQ(editorDoc.victoryTexts[2][1][3][2], "");
  EXPECT_EQ(editorDoc.victoryTexts[2][0][3][0], "andere Liste");
}

TEST_F(InfoTextsTest, OutOfRangeShowsNothingAndStoresNothing) {
  // Each row breaks just one index: a negative slot, a slot past the end, a third list, a party
  // past the end.
  const int32_t bad[][3] = {{-1, 0, 0}, {kConditionSlots, 0, 0}, {0, 2, 0}, {0, 0, kMissionParties}};
  for (const auto& b : bad) {
    EXPECT_EQ(open_info_texts(b[0], b[1], b[2]).description, "");
    apply_info_texts(b[0], b[1], b[2], {"x", "y", "z"});
  }
  EXPECT_EQ(editorDoc.victoryTexts[0][0][0][0], "");
}

}  // namespace
