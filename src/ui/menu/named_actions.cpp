/*
 * Maps the name of a program action to a fixed row that tells the executor whether to wait for an
 * answer and when to abandon the rest of its list. The search returns the row's index rather than
 * the row, because the same index also picks the function to run. Nothing is executed here, and
 * the table is constant, so lookups share no changing state.
 */
#include "ui/menu/named_actions.h"

#include <strings.h>

#include <cstring>

namespace {
using W = NamedActionWait;
using S = NamedActionStop;
}  // namespace

// Row order matters twice. An index also selects the function in menuHooks.namedAction, so
// inserting or moving a row means changing that side too. And the first matching row wins, so a
// longer name must precede its own beginning: with OnSendMail above OnSendMailTo, the latter could
// never be found. The number of rows must equal kNamedActionCount, or the definition conflicts
// with the header's declaration. Rows that don't wait use only NEVER or RESULT_FALSE, as they have
// no answer to test.
const NamedAction namedActions[] = {
    {"LoginToAuthServer", W::REPLY, 0, S::ANSWER_ZERO},
    {"CreateNewUser", W::REPLY, 1, S::ANSWER_ZERO},
    {"OnRoomBetreten", W::REPLY, 15, S::ANSWER_ZERO},
    {"OnRoomReturn", W::NONE, 0, S::NEVER},
    {"OnSpieleSpielen", W::REPLY, -1, S::ANSWER_ZERO},
    {"OnSpieleReturn", W::REPLY, 15, S::ANSWER_ZERO},
    {"OnSpieleNeu", W::NONE, 0, S::RESULT_FALSE},
    {"OnNeuesSpielDefault", W::NONE, 0, S::NEVER},
    {"OnNeuesSpielR1", W::NONE, 0, S::NEVER},
    {"OnNeuesSpielPrefs", W::NONE, 0, S::NEVER},
    {"OnNeuesSpielOK", W::REPLY, 2, S::ANSWER_ZERO},
    {"OnUploadPicture", W::NONE, 0, S::NEVER},
    {"OnReadMailsDel", W::NONE, 0, S::NEVER},
    {"OnAlleSpielerSuchenStarten", W::REPLY, 15, S::NEVER},
    {"OnDownloadDownload", W::NONE, 0, S::NEVER},
    {"OnDownloadUpload", W::NONE, 0, S::NEVER},
    {"OnProfil2erTurnier", W::REPLY, 15, S::NEVER},
    {"OnProfil3erTurnier", W::REPLY, 15, S::NEVER},
    {"OnProfilNormSpiel", W::REPLY, 15, S::NEVER},
    {"OnAlleSpielerGoto", W::REPLY, 15, S::RESULT_FALSE_OR_ANSWER},
    {"OnSendMailTo", W::REPLY, 3, S::ANSWER_ZERO},
    {"OnSendMail", W::REPLY, 3, S::ANSWER_ZERO},
    {"OnReplyMail", W::REPLY, 3, S::ANSWER_ZERO},
    {"Disconnect", W::NONE, 0, S::NEVER},
    {"QuitSetupMenu", W::NONE, 0, S::RESULT_FALSE},
    {"EnterNetForum", W::NONE, 0, S::NEVER},
    {"EnterILobby", W::NONE, 0, S::NEVER},
    {"EnterIRoom", W::NONE, 0, S::NEVER},
    {"EnterISpiele", W::NONE, 0, S::NEVER},
    {"EnterINeuesSpiel", W::NONE, 0, S::NEVER},
    {"EnterIRangliste", W::REPLY, 15, S::NEVER},
    {"EnterIProfilAnsehen", W::NONE, 0, S::NEVER},
    {"EnterINews", W::REPLY, 15, S::NEVER},
    {"EnterIChangePW", W::NONE, 0, S::NEVER},
    {"EnterIReadMails", W::NONE, 0, S::NEVER},
    {"EnterIAlleSpieler", W::NONE, 0, S::NEVER},
    {"OnLobbyEnter", W::NONE, 0, S::NEVER},
    {"EnterIGetUpdate", W::NONE, 0, S::NEVER},
    {"EnterIDownload", W::REPLY, 15, S::NEVER},
    {"SendProfil", W::NONE, 0, S::NEVER},
    {"EnterIPrefs", W::NONE, 0, S::NEVER},
    {"OnPrefsOK", W::NONE, 0, S::RESULT_FALSE},
    {"OnPrefsVerbundeteP1", W::NONE, 0, S::NEVER},
    {"OnPrefsVerbundeteP2", W::NONE, 0, S::NEVER},
    {"OnPrefsVerbundeteP3", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterEigenV", W::NONE, 0, S::NEVER},
    {"EnterIPreSync", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterPreSync", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterKaufen", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV1", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV2", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV3", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV4", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV5", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterV6", W::NONE, 0, S::NEVER},
    {"Eigen_V_Levelinfo", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterHost", W::NONE, 0, S::NEVER},
    {"Eigen_V_EnterJoin", W::NONE, 0, S::NEVER},
    {"Eigen_V_InitHost_Default", W::NONE, 0, S::NEVER},
    {"Eigen_V_MitOhne_Reich", W::NONE, 0, S::NEVER},
    {"Eigen_V_CheckFertig", W::NONE, 0, S::RESULT_FALSE},
    {"Eigen_V_Host", W::NONE, 0, S::NEVER},
    {"Eigen_V_Join", W::JOIN_ANSWER, 4, S::RESULT_FALSE_OR_ANSWER},
    {"EnterIMitOhne", W::NONE, 0, S::NEVER},
    {"EnterIDatenLaden", W::NONE, 0, S::RESULT_FALSE},
    {"EnterISync", W::NONE, 0, S::NEVER},
    {"EnterIStart", W::NONE, 0, S::NEVER},
    {"OnEigenVEnter", W::NONE, 0, S::NEVER},
};

// Index 0 is a valid row, so callers must test for a negative result, which covers both a null
// name and an unknown one.
int find_named_action(const char* name) {
  if (!name) return -1;
  // Compares only as many characters as the entry has, so text after the name is ignored:
  // "onsendmailto x" gives 20, while plain "OnSendMail" fails that row and gives 21.
  for (int i = 0; i < kNamedActionCount; ++i)
    if (strncasecmp(name, namedActions[i].name, std::strlen(namedActions[i].name)) == 0) return i;
  return -1;
}
