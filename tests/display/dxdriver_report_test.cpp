/*
 * Checks the message box that reportError raises for an error code, a kind, a text and a list of
 * further texts. A table of cases feeds one parameterised test, which makes a driver, reports once
 * and compares the caption, text and flags of the single recorded box. A separate test covers a
 * message that is longer than the report buffer.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/dx_errors.h"
#include "dxdriver_fixture.h"

using namespace dxtest;

namespace {

// The kind decides the caption and whether further texts are shown: 1 gives "DX Error:", 2 and -5
// "Windows Error:", 4 "Custom Error:", and 3 leaves the caption empty.
struct ReportCase {
  const char* name;
  int32_t code;
  int32_t kind;
  const char* text;
  std::vector<const char*> further;
  std::string caption;
  std::string message;
};

class ReportTest : public DriverTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, CaptionAndTextByKind) {
  dx3DDriver& d = make();
  std::vector<const char*> further = GetParam().further;
  // The call takes no length, so a null pointer has to end the list, also when a case has no
  // further texts.
  further.push_back(nullptr);
  d.reportError(GetParam().code, GetParam().kind, GetParam().text, further.data());
  auto boxes = plat::dialog_message_boxes();
  // ASSERT rather than EXPECT: boxes[0] must not be read when no box was recorded.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, GetParam().caption);
  EXPECT_EQ(boxes[0].text, GetParam().message);
  EXPECT_EQ(boxes[0].flags, 0x50000u);
}

const std::string kOk = "DD_OK\t\t\t\t\t\t\t\t\nThe request completed successfully. ";
// A code without a known text leaves the first line empty, so the message starts with a line
// break. Kinds 1 and 2 leave out the further texts; kind -5 appends them but stops after five, so
// "f" is missing. A null or empty text adds no line break.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportTest,
    ::testing::Values(ReportCase{"Ok", 0, 1, nullptr, {}, "DX Error:0", kOk},
                      ReportCase{"UnknownCode",
                                 -1,
                                 1,
                                 "dx3DDriver::setDirectDrawMode_id",
                                 {},
                                 "DX Error:-1",
                                 "\ndx3DDriver::setDirectDrawMode_id"},
                      ReportCase{"Lost",
                                 static_cast<int32_t>(0x887601C2u),
                                 1,
                                 "op",
                                 {"ignored"},
                                 "DX Error:-2005532222",
                                 std::string(find_dx_error(0x887601C2u)->text) + "\nop"},
                      ReportCase{"Windows", 2, 2, "op", {"ignored"}, "Windows Error:2", "The file was not found.\nop"},
                      ReportCase{"WindowsWithTexts",
                                 5,
                                 -5,
                                 "op",
                                 {"a", "b", "c", "d", "e", "f"},
                                 "Windows Error:5",
                                 "Access was denied.\nop\na\nb\nc\nd\ne"},
                      ReportCase{"Custom", 42, 4, "op", {}, "Custom Error:42", "\nop"},
                      ReportCase{"CustomWithoutText", 42, 4, "", {}, "Custom Error:42", ""},
                      ReportCase{"OtherKind", 42, 3, "op", {}, "", "\nop"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DriverTest, ALongReportIsCutToTheBuffer) {
  dx3DDriver& d = make();
  // 3000 characters exceed the buffer by far; 1023 of them and the terminating zero make 1024
  // bytes.
  const std::string text(3000, 'x');
  d.reportError(0, 1, text.c_str());
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.size(), 1023u);
}

}  // namespace
