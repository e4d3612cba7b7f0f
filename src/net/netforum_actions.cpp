// The lobby screens' actions bound by name in the menus' action table.
#include "net/netforum_actions.h"

#include "net/named_action_table.h"

namespace {

// The unnamed namespace keeps this type and the list below local, so they do not clash with the
// same names in the action table's own source.
struct Binding {
  const char* name;
  NamedActionFunction function;
};

// The two columns agree except for "Disconnect", which runs `ForumDisconnect`.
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

// Sets only the slots of the names listed above and leaves the others as they are, whereas
// `reset_named_action_table` empties the whole table first. Repeating the call is harmless, since
// it stores the same pointers again, but it also puts the lobby's function back where another one
// was bound to such a name in the meantime.
void bind_forum_actions() {
  for (const Binding& b : kForumActions) bind_named_action(b.name, b.function);
}
