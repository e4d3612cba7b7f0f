/*
 * Holds one function pointer for each entry of `namedActions` and lets the menus run it by index.
 * During static initialization the reset empties the table and then binds two lists of name and
 * function pairs, using the same lookup that other callers use later. Names matter only while
 * binding; running an action is a plain array access. A later binding to the same entry replaces
 * the earlier one.
 */
#include "net/named_action_table.h"

#include <strings.h>

#include "net/netforum_actions.h"
#include "net/prefs_screen.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "ui/menu/named_actions.h"

namespace {

// Parallel to `namedActions`: slot i belongs to entry i, and null means that nothing is bound. As
// a static array it is zeroed before any initializer runs, so a lookup never meets garbage.
NamedActionFunction boundActions[kNamedActionCount];

// The name is the menu table's spelling and is compared at bind time only; it need not equal the
// name of the C++ function.
struct Binding {
  const char* name;
  NamedActionFunction function;
};

// The actions of the custom network game's screens and of the settings screen.
const Binding kSetupActions[] = {
    {"Eigen_V_EnterEigenV", Eigen_V_EnterEigenV},
    {"Eigen_V_EnterHost", Eigen_V_EnterHost},
    {"Eigen_V_InitHost_Default", Eigen_V_InitHost_Default},
    {"Eigen_V_Host", Eigen_V_Host},
    {"Eigen_V_EnterJoin", Eigen_V_EnterJoin},
    {"Eigen_V_Join", Eigen_V_Join},
    {"EnterIMitOhne", EnterIMitOhne},
    {"OnEigenVEnter", OnEigenVEnter},
    {"Eigen_V_MitOhne_Reich", Eigen_V_MitOhne_Reich},
    {"Eigen_V_EnterKaufen", Eigen_V_EnterKaufen},
    {"Eigen_V_EnterV1", Eigen_V_EnterV1},
    {"Eigen_V_EnterV2", Eigen_V_EnterV2},
    {"Eigen_V_EnterV3", Eigen_V_EnterV3},
    {"Eigen_V_EnterV4", Eigen_V_EnterV4},
    {"Eigen_V_EnterV5", Eigen_V_EnterV5},
    {"Eigen_V_EnterV6", Eigen_V_EnterV6},
    {"Eigen_V_Levelinfo", Eigen_V_Levelinfo},
    {"Eigen_V_CheckFertig", Eigen_V_CheckFertig},
    {"Eigen_V_EnterPreSync", Eigen_V_EnterPreSync},
    {"EnterIPreSync", EnterIPreSync},
    {"EnterIDatenLaden", EnterIDatenLaden},
    {"EnterISync", EnterISync},
    {"EnterIStart", EnterIStart},
    {"QuitSetupMenu", QuitSetupMenu},
    {"EnterIPrefs", EnterIPrefs},
    {"OnPrefsOK", OnPrefsOK},
    {"OnPrefsVerbundeteP1", OnPrefsVerbundeteP1},
    {"OnPrefsVerbundeteP2", OnPrefsVerbundeteP2},
    {"OnPrefsVerbundeteP3", OnPrefsVerbundeteP3},
};

// The lobby's screens.
const Binding kForumActions[] = {
    {"EnterNetForum", EnterNetForum},
    {"LoginToAuthServer", LoginToAuthServer},
    {"CreateNewUser", CreateNewUser},
    {"Disconnect", ForumDisconnect},
    {"EnterILobby", EnterILobby},
    {"OnLobbyEnter", OnLobbyEnter},
    {"EnterIRoom", EnterIRoom},
    {"OnRoomBetreten", OnRoomBetreten},
    {"OnRoomReturn", OnRoomReturn},
    {"EnterISpiele", EnterISpiele},
    {"OnSpieleReturn", OnSpieleReturn},
    {"OnSpieleSpielen", OnSpieleSpielen},
    {"OnSpieleNeu", OnSpieleNeu},
    {"EnterINeuesSpiel", EnterINeuesSpiel},
    {"OnNeuesSpielDefault", OnNeuesSpielDefault},
    {"OnNeuesSpielR1", OnNeuesSpielR1},
    {"OnNeuesSpielPrefs", OnNeuesSpielPrefs},
    {"OnNeuesSpielOK", OnNeuesSpielOK},
    {"EnterIRangliste", EnterIRangliste},
    {"EnterIProfilAnsehen", EnterIProfilAnsehen},
    {"OnProfil2erTurnier", OnProfil2erTurnier},
    {"OnProfil3erTurnier", OnProfil3erTurnier},
    {"OnProfilNormSpiel", OnProfilNormSpiel},
    {"SendProfil", SendProfil},
    {"EnterIChangePW", EnterIChangePW},
    {"EnterINews", EnterINews},
    {"EnterIAlleSpieler", EnterIAlleSpieler},
    {"OnAlleSpielerSuchenStarten", OnAlleSpielerSuchenStarten},
    {"OnAlleSpielerGoto", OnAlleSpielerGoto},
    {"EnterIReadMails", EnterIReadMails},
    {"OnReadMailsDel", OnReadMailsDel},
    {"OnSendMail", OnSendMail},
    {"OnReplyMail", OnReplyMail},
    {"OnSendMailTo", OnSendMailTo},
    {"OnUploadPicture", OnUploadPicture},
    {"OnDownloadUpload", OnDownloadUpload},
    {"OnDownloadDownload", OnDownloadDownload},
    {"EnterIDownload", EnterIDownload},
    {"EnterIGetUpdate", EnterIGetUpdate},
};

}  // namespace

// Searches from the front and stops at the first match, so if two entries had equal names only the
// earlier one would be bound. A null function is accepted: it unbinds the entry and the result is
// still true.
bool bind_named_action(const char* name, NamedActionFunction function) {
  if (!name) return false;
  for (int i = 0; i < kNamedActionCount; ++i) {
    if (strcasecmp(namedActions[i].name, name) == 0) {
      boundActions[i] = function;
      return true;
    }
  }
  return false;
}

bool run_named_action(int index) {
  // The range test must stay before the array read. Both -1 and `kNamedActionCount` are turned
  // away here, as is an entry whose slot is null.
  if (index < 0 || index >= kNamedActionCount || !boundActions[index]) return false;
  // An action that returns 0 and an entry without a function look alike to the caller: both give
  // false.
  return boundActions[index]() != 0;
}

// Clearing first drops bindings that others added since the start, so they have to be made again
// after a reset. The results of the binds are not looked at: a listed name that the menu table
// does not hold is skipped without a report.
void reset_named_action_table() {
  for (NamedActionFunction& f : boundActions) f = nullptr;
  for (const Binding& b : kSetupActions) bind_named_action(b.name, b.function);
  for (const Binding& b : kForumActions) bind_named_action(b.name, b.function);
}

namespace {
// The table holds the setup's actions from the program's start.
[[maybe_unused]] const bool actionsBound = (reset_named_action_table(), true);
}  // namespace
