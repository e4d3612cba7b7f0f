// The action compiler, the callback table and the named actions.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "data/script_stream.h"
#include "menu_fixture.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_variables.h"
#include "ui/menu/named_actions.h"

namespace {

using gh2test::MenuTest;

// The helper writes the given lines to a script file on the test's drive C, opens it through
// CScriptStream as the game's own path and compiles it into a zeroed block of kActionBlockSize
// bytes. The tests then read that block by byte offset, 32-bit fields with field() and texts with
// text_at(), and resolve stored references to callbacks and variables through their tables.
class ActionCompiler : public MenuTest {
 protected:
  // Compiles the lines (an "ACTION_END" is added) into `out`; the bytes written.
  int32_t compile(std::vector<std::string> lines) {
    lines.push_back("ACTION_END");
    EXPECT_TRUE(testdata::write_script((home.drive_c() / "action.srp").string(), lines));
    CScriptStream stream;
    EXPECT_TRUE(stream.Open("c:\\action.srp"));
    // Clearing the whole block on each call keeps records of an earlier compile out of the next
    // check, since several tests call compile() in a loop.
    out.assign(kActionBlockSize, 0);
    return compile_menu_action(out.data(), stream);
  }
  // Reads up to the first zero byte, so the offset must be the start of a record's text, behind
  // the opcode and its fields.
  std::string text_at(int32_t offset) const { return reinterpret_cast<const char*>(out.data() + offset); }
  std::vector<uint8_t> out;
};

TEST_F(ActionCompiler, KeywordsCompileToTheirOpcodes) {
  struct Case {
    const char* line;
    int32_t opcode;
  };
  const Case cases[] = {
      {"EXITCOM", ACT_EXITCOM},
      {"EXIT", ACT_EXIT},
      {"STARTLEVEL", ACT_STARTLEVEL},
      {"STARTGHHEROS", ACT_STARTGHHEROS},
      {"SET_EINZELPLAYER", ACT_SET_EINZELPLAYER},
      {"SET_TUTORIAL", ACT_SET_TUTORIAL},
      {"SET_MULTI", ACT_SET_MULTI},
      {"RETURN", ACT_RETURN},
      {"KAMPA_NEW", ACT_KAMPA_NEW},
      {"KAMPA_LOAD", ACT_KAMPA_LOAD},
      {"KAMPA_SAVE", ACT_KAMPA_SAVE},
      {"TRUVER", ACT_TRUVER},
      {"BACK", ACT_BACK},
      {"MUSIKSETUP", ACT_MUSIKSETUP},
      {"DELETE_KAMPAGNE", ACT_DELETE_KAMPAGNE},
      {"NEXTTURN", ACT_NEXTTURN},
      {"LOAD_GAME", ACT_LOAD_GAME},
      {"LOAD_MESH", ACT_LOAD_MESH},
      {"LOAD_TGAT", ACT_LOAD_TGAT},
      {"MESH_CLEAR", ACT_MESH_CLEAR},
      {"MESH_ROT", ACT_MESH_ROT},
      {"BLATTERN_ZURUCK", ACT_BLATTERN_ZURUCK},
      {"BLATTERN_VOR", ACT_BLATTERN_VOR},
      {"BREAK", ACT_BREAK},
      {"SETCENTER", ACT_SETCENTER},
      {"NOOP", ACT_NOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A record without operands is the opcode alone, four bytes. The length is asserted first
    // because the opcode check means nothing if no record was written.
    ASSERT_EQ(compile({c.line}), 4);
    EXPECT_EQ(field(out.data(), 0), c.opcode);
  }
  // The table compares with the enum's names and would still pass if the enum were renumbered.
  // This line pins one number itself.
  EXPECT_EQ(ACT_EXITCOM, 108);
}

TEST_F(ActionCompiler, TextRecordsTakeTheirLengthAndATerminator) {
  struct Case {
    const char* line;
    int32_t opcode;
    int32_t fields;  // 32-bit fields between the opcode and the text
    const char* text;
  };
  // Unquoted text arrives in capitals (LastLevel becomes LASTLEVEL), while text in quotes keeps
  // its case and loses the quotes, as EnterILobby shows. A missing name still gives a record, with
  // an empty text.
  const Case cases[] = {
      {"GOTOMENU:HAUPT", ACT_GOTOMENU, 0, "HAUPT"},
      {"GOSUBMENU:OPTIONEN", ACT_GOSUBMENU, 3, "OPTIONEN"},
      {"SETLEVEL:LastLevel", ACT_SETLEVEL, 0, "LASTLEVEL"},
      {"CALL:c:\\prog.exe", ACT_CALL, 0, "C:\\PROG.EXE"},
      {"ShowBook:buch.txt", ACT_SHOWBOOK, 0, "BUCH.TXT"},
      {"CALLBACK:\"EnterILobby\"", ACT_CALLBACK, 0, "EnterILobby"},
      {"PLAY:intro.bik", ACT_PLAY, 0, "INTRO.BIK"},
      {"GOTOMENU:", ACT_GOTOMENU, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // GOSUBMENU:OPTIONEN takes 4 + 12 + 8 + 1 = 25 bytes and the empty GOTOMENU takes 5. No
    // padding follows the terminator.
    const int32_t length = 4 + 4 * c.fields + static_cast<int32_t>(std::strlen(c.text)) + 1;
    ASSERT_EQ(compile({c.line}), length);
    EXPECT_EQ(field(out.data(), 0), c.opcode);
    for (int i = 0; i < c.fields; ++i) EXPECT_EQ(field(out.data(), 4 + 4 * i), 0);
    EXPECT_EQ(text_at(4 + 4 * c.fields), c.text);
  }
}

TEST_F(ActionCompiler, RecordsLieBackToBackInScriptOrder) {
  // GOSUBMENU takes 4 + 12 bytes of fields and "AB" with its terminator, 19 in all. The empty line
  // adds nothing, EXIT adds 4 and SETVAL 12.
  ASSERT_EQ(compile({"GOSUBMENU:AB", "", "EXIT", "SETVAL:5,VOL_MUS"}), 19 + 4 + 12);
  EXPECT_EQ(field(out.data(), 0), ACT_GOSUBMENU);
  EXPECT_EQ(text_at(16), "AB");
  // Offset 19 is no multiple of four: a text record leaves the following ones unaligned, so
  // whoever reads them must not count on alignment.
  EXPECT_EQ(field(out.data(), 19), ACT_EXIT);
  EXPECT_EQ(field(out.data(), 23), ACT_SETVAL);
  EXPECT_EQ(field(out.data(), 27), 5);
  EXPECT_EQ(menu_variable_at(field(out.data(), 31)), find_menu_variable("VOL_MUS"));
}

TEST_F(ActionCompiler, BitActionsTakeAValueAndAVariable) {
  struct Case {
    const char* line;
    int32_t opcode, value;
    const char* variable;  // null: none
  };
  const Case cases[] = {
      {"SETBITS:16,Sound_S.SND_ONOFF", ACT_SETBITS, 16, "Sound_S.SND_ONOFF"},
      {"UNSETBITS:-1,FogOfWar", ACT_UNSETBITS, -1, "FogOfWar"},
      {"SETVAL:5,VOL_MUS", ACT_SETVAL, 5, "VOL_MUS"},
      {"SETBITS:512,RunFlags", ACT_SETBITS, 512, kRunFlagsVariable},
      {"SETBITS:7", ACT_SETBITS, 7, nullptr},  // no comma: no variable
      {"SETBITS:7,Unbekannt", ACT_SETBITS, 7, nullptr},
  };
  // Each of these records is 12 bytes long: opcode at 0, value at 4, variable reference at 8. The
  // third field is there even when no variable was named or found, so the length doesn't depend on
  // the lookup.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(compile({c.line}), 12);
    EXPECT_EQ(field(out.data(), 0), c.opcode);
    EXPECT_EQ(field(out.data(), 4), c.value);
    EXPECT_EQ(menu_variable_at(field(out.data(), 8)), c.variable ? find_menu_variable(c.variable) : nullptr);
  }
}

TEST_F(ActionCompiler, DialogsStoreTheirCallbackOrNone) {
  ASSERT_EQ(compile({"DIALOG:Statistic", "DIALOG:Unbekannt"}), 16);
  EXPECT_EQ(field(out.data(), 0), ACT_DIALOG);
  EXPECT_EQ(menu_callback_at(field(out.data(), 4)), find_menu_callback("Statistic"));
  // Without this check the line above would also pass if both lookups gave null.
  EXPECT_NE(field(out.data(), 4), 0);
  // The second record begins at 8, so its callback field lies at 12. An unknown name is stored as
  // reference 0 and the record is kept.
  EXPECT_EQ(field(out.data(), 12), 0);
}

TEST_F(ActionCompiler, AMisspeltLineIsReportedOnceAndTheOthersCompile) {
  // EXIT and RETURN give four bytes each. The misspelt line leaves no gap, so RETURN follows
  // directly at offset 4.
  ASSERT_EQ(compile({"EXIT", "GOTOMNU:X", "", "RETURN"}), 8);
  EXPECT_EQ(field(out.data(), 4), ACT_RETURN);
  // One box, although an empty line is in the list too: empty lines are skipped without a report.
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_EQ(plat::dialog_message_boxes()[0].caption, "Eigener Fehler:0");
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("Scriptfehler\nGOTOMNU:X"), std::string::npos);
}

TEST_F(ActionCompiler, ABlockOverItsSizeKeepsTheRecordsThatFit) {
  // Records of 4 + 247 bytes: 79 fit into 20,000 bytes; the 80th is reported, it and the rest dropped.
  const std::string line = "GOTOMENU:" + std::string(246, 'X');
  std::vector<std::string> lines(100, line);
  // EXIT needs four bytes and would fit into the 171 left after 79 * 251 = 19,829. It is dropped
  // all the same, so once a record doesn't fit, no later one is written.
  lines.push_back("EXIT");
  EXPECT_EQ(compile(lines), 79 * 251);
  EXPECT_EQ(boxes_with("Scriptfehler"), 1);
}

TEST_F(MenuTest, CallbacksAreFoundByTheirWholeNameInAnyCase) {
  EXPECT_NE(find_menu_callback("mailslist"), nullptr);
  EXPECT_EQ(find_menu_callback("MAILSLIST"), find_menu_callback("mailslist"));
  // References count from 1, because 0 means no callback. The table row is the reference minus
  // one.
  EXPECT_EQ(menu_callback_ref("MailsList"), 18);
  EXPECT_EQ(find_menu_callback("mails"), nullptr);
  EXPECT_EQ(find_menu_callback("mailslistx"), nullptr);
  EXPECT_EQ(find_menu_callback(""), nullptr);  // the empty rows answer no name
  EXPECT_EQ(menu_callback_ref(""), 0);
  EXPECT_EQ(menu_callback_ref("DrawRangliste"), kMenuCallbackNamed);
  EXPECT_EQ(menu_callback_at(0), nullptr);
  EXPECT_EQ(menu_callback_at(kMenuCallbackRows + 1), nullptr);
  EXPECT_EQ(menu_callback_at(kMenuCallbackNamed + 1), nullptr);
}

TEST_F(MenuTest, VariablesMatchByTheBeginningOfTheName) {
  // The name in the table has to be the beginning of the searched text, not the other way round.
  // "vol_mus.links" therefore finds VOL_MUS, while "VOL" is too short to find anything.
  EXPECT_EQ(find_menu_variable("vol_mus.links"), find_menu_variable("VOL_MUS"));
  EXPECT_EQ(find_menu_variable("VOL"), nullptr);
  EXPECT_EQ(find_menu_variable("uiflags"), menu_variable_at(3));
  const MenuVariable* ui = find_menu_variable(kUiFlagsVariable);
  ASSERT_NE(ui, nullptr);
  uiFlags.store(0x10);
  // 0x10 with 0x3 set gives 0x13, and clearing 0x10 leaves 0x3. Both calls work on the shared
  // uiFlags word itself.
  ui->set_bits(0x3);
  ui->clear_bits(0x10);
  EXPECT_EQ(uiFlags.load(), 0x3u);
  const MenuVariable* volume = find_menu_variable("VOL_SFX");
  volume->set(77);
  EXPECT_EQ(volume->get(), 77u);
  // uiFlags is shared by the whole program, so it goes back to zero for the tests that follow.
  uiFlags.store(0);
}

TEST_F(MenuTest, NamedActionsAnswerTheFirstNameTheActionBeginsWith) {
  // "onsendmailto" begins with OnSendMail as well as OnSendMailTo. As the first match wins, the
  // longer name must stand before the shorter one in the table.
  EXPECT_EQ(std::string(namedActions[find_named_action("onsendmailto")].name), "OnSendMailTo");
  EXPECT_EQ(std::string(namedActions[find_named_action("OnSendMail")].name), "OnSendMail");
  EXPECT_EQ(std::string(namedActions[find_named_action("Eigen_V_EnterPreSync")].name), "Eigen_V_EnterPreSync");
  EXPECT_EQ(std::string(namedActions[find_named_action("DisconnectNow")].name), "Disconnect");
  // A text shorter than the table's name does not match, and -1 is returned. Check for it before
  // using the result as an index.
  EXPECT_EQ(find_named_action("Disco"), -1);
  const NamedAction& join = namedActions[find_named_action("Eigen_V_Join")];
  EXPECT_EQ(join.wait, NamedActionWait::JOIN_ANSWER);
  EXPECT_EQ(join.status, 4);
  EXPECT_FALSE(menuHooks.namedAction(find_named_action("OnSpieleNeu")));  // the stand-in
}

}  // namespace
