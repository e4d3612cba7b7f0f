/*
 * Runs the decision box procedure without a screen: it opens the box on a generated record, puts
 * each mouse or key state into the global input variables and sends the matching event. The first
 * answer gives 1 and the second 0. The box closes by clearing the modal dialog flag, which is what
 * the helper watches.
 */
#include "campaign/decision_box.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "campaign/position_code.h"
#include "campaign_fixture.h"
#include "ui/screen/modal_dialog.h"

namespace {

using camptest::CampaignTest;

// A decision record with a question and one or two answers.
std::vector<uint8_t> record(bool twoAnswers) {
  std::vector<uint8_t> r(sizeof(DecisionHead), 0);
  DecisionHead head{};
  head.opcode = OP_DECISION;
  // Offsets count from the start of the record, so each is the size reached before its text is
  // appended. A noOffset left at 0 means there is no second answer.
  head.yesOffset = static_cast<int32_t>(r.size());
  for (char c : std::string("Ja")) r.push_back(static_cast<uint8_t>(c));
  r.push_back(0);
  if (twoAnswers) {
    head.noOffset = static_cast<int32_t>(r.size());
    for (char c : std::string("Nein")) r.push_back(static_cast<uint8_t>(c));
    r.push_back(0);
  }
  head.questionOffset = static_cast<int32_t>(r.size());
  for (char c : std::string("Weiter?")) r.push_back(static_cast<uint8_t>(c));
  r.push_back(0);
  head.length = static_cast<uint16_t>(r.size());
  // The head goes in last, over the zeros reserved for it, because its offsets and length are only
  // known now.
  std::memcpy(r.data(), &head, sizeof head);
  return r;
}

struct Input {
  int32_t event, x, y, left, key;
};

class DecisionBoxTest : public CampaignTest {
 protected:
  void TearDown() override {
    mouseX = mouseY = leftButton = lastKey = 0;
    plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
    CampaignTest::TearDown();
  }
  // Opens the box and hands it the inputs; the answer, or -1 while the box is still open.
  int32_t answer(bool twoAnswers, std::initializer_list<Input> inputs) {
    std::vector<uint8_t> r = record(twoAnswers);
    // No answer has the value 7, so the 0 expected after opening must come from the box itself.
    dialogResult = 7;
    plat::flags_set(uiFlags, UF_MODAL_DIALOG);
    decision_box_proc(DIALOG_OPEN, 0, 0, r.data());
    EXPECT_EQ(dialogResult, 0);
    for (const Input& in : inputs) {
      mouseX = in.x;
      mouseY = in.y;
      leftButton = in.left;
      lastKey = in.key;
      decision_box_proc(DIALOG_EVENT, 0, in.event, r.data());
      // The flag has to decide, since a result of 0 is both the opening value and the second
      // answer.
      if (!(uiFlags.load() & UF_MODAL_DIALOG)) return dialogResult;
    }
    return -1;
  }
};

TEST_F(DecisionBoxTest, AClickIsAPressAndAReleaseOverAnAnswer) {
  EXPECT_EQ(answer(true, {{IE_MOUSE, 500, 430, 1, 0}, {IE_MOUSE, 500, 430, 0, 0}}), 1);
  EXPECT_EQ(answer(true, {{IE_MOUSE, 500, 490, 1, 0}, {IE_MOUSE, 500, 490, 0, 0}}), 0);
  EXPECT_EQ(answer(true, {{IE_MOUSE, 500, 430, 0, 0}, {IE_MOUSE, 500, 440, 0, 0}}), -1) << "no press";
  EXPECT_EQ(answer(true, {{IE_MOUSE, 200, 430, 1, 0}, {IE_MOUSE, 200, 430, 0, 0}}), -1) << "beside the box";
  EXPECT_EQ(answer(true, {{IE_MOUSE, 500, 400, 1, 0}, {IE_MOUSE, 500, 400, 0, 0}}), -1) << "on the line";
  EXPECT_EQ(answer(false, {{IE_MOUSE, 500, 490, 1, 0}, {IE_MOUSE, 500, 490, 0, 0}}), -1) << "no second answer";
}

TEST_F(DecisionBoxTest, EnterTakesTheSelectedAnswer) {
  EXPECT_EQ(answer(true, {{IE_KEY, 0, 0, 0, 13}}), 1) << "the first is selected at the start";
  EXPECT_EQ(answer(true, {{IE_MOUSE, 500, 490, 0, 0}, {IE_KEY, 500, 490, 0, 13}}), 0);
  // Pointing at the place of a missing second answer must not move the selection off the first.
  EXPECT_EQ(answer(false, {{IE_MOUSE, 500, 490, 0, 0}, {IE_KEY, 500, 490, 0, 13}}), 1);
}

}  // namespace
