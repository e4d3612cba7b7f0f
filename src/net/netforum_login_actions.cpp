// The login screen ("NET_FORUM") and the new account ("I_CREATENEWUSER"): the checks of name and
// password, the connection to the authentication server and the login request.
#include <sodium.h>

#include <cstring>
#include <mutex>

#include "base/registry.h"
#include "core/startup_globals.h"
#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"

namespace {

// Takes a user from the login or new-account fields to a sent login request. Both handlers set
// replyState to -1, gather the input in an Entered and run the checks; the first failure goes
// through refuse, which sets replyState to 0. connect_and_ask then stores the credentials in
// netForumClient, connects and sends. A return of 0 means that no request went out.
enum : int { kTitleEdit = 0, kNameEdit = 1, kPasswordEdit = 2, kConfirmEdit = 3 };
constexpr size_t kNameLimit = forum::kNameSize;          // 20 characters and more are refused
constexpr size_t kPasswordLimit = forum::kPasswordSize;  // 10 and more
constexpr size_t kPasswordShortest = 5;                  // 4 and fewer

// Input of one attempt. It lives on the handler's stack, so the destructor wipes the password and
// its repetition on each way out, refusals included.
struct Entered {
  char name[REGISTRY_STRING_SIZE] = {};
  char password[REGISTRY_STRING_SIZE] = {};
  char confirmation[REGISTRY_STRING_SIZE] = {};
  char server[REGISTRY_STRING_SIZE] = {};
  ~Entered() {
    // Unlike a plain memset on a dying object, sodium_memzero is not removed by the optimizer.
    sodium_memzero(password, sizeof password);
    sodium_memzero(confirmation, sizeof confirmation);
  }
};

// Setting replyState to 0 ends the wait begun with -1; without it the menus would go on waiting
// for an answer to a request never sent.
int refuse(const char* text) {
  forumCalls.showMessage(text);
  netForumClient.replyState.store(0);
  return 0;
}

// The first failed check's message, or null.
const char* password_fault(const char* password) {
  // Lengths 5 to 9 pass: 4 is too short, 10 too long.
  const size_t length = std::strlen(password);
  if (length >= kPasswordLimit) return "Passwort zu lang";
  if (length < kPasswordShortest) return "Passwort zu kurz";
  return nullptr;
}
const char* name_fault(const char* name) { return std::strlen(name) >= kNameLimit ? "Username zu lang" : nullptr; }
const char* server_fault(const char* server) {
  return server[0] == '\0' ? "IP des Servers nicht in der Registry gefunden!" : nullptr;
}

// Steps 4 to 7 once the checks passed: the credentials kept, the server reached, the request sent.
int connect_and_ask(const Entered& e, bool newAccount) {
  CNetForumClient& c = netForumClient;
  {
    // The connection and the request take no arguments, so the client's fields must be filled
    // first. The lock covers only the copying and is free again before connecting.
    std::lock_guard hold(c.tableLock);
    copy_field(c.userName, sizeof c.userName, e.name, sizeof e.name);
    copy_field(c.password, sizeof c.password, e.password, sizeof e.password);
    copy_field(c.authAddress, sizeof c.authAddress, e.server, sizeof c.authAddress);
  }
  if (!c.ConnectAuthServer()) {
    // Only the new account shows a message here; a failed login is reported through replyState and
    // the return value alone.
    if (newAccount) forumCalls.showMessage("Authentication Server nicht gefunden");
    c.replyState.store(0);
    return 0;
  }
  // 0 for a new account, 1 for a login. This and the cleared states are set before the request, so
  // that its answer meets them ready.
  c.loginKind.store(newAccount ? 0 : 1);
  c.serverAck.store(0);
  updateKind.store(0);
  c.SendLoginRequest();
  redraw_forum_screen();
  return 1;
}

}  // namespace

// Offers the name kept in the registry; the password field starts empty.
int EnterNetForum() {
  netForumClient.currentScreen.store(NFS_LOGIN);
  netHooks.setEditText(kTitleEdit, "Login und Passwort eingeben");
  char name[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_NETFORUM_USERNAME", name);
  netHooks.setEditText(kNameEdit, name);
  netHooks.setEditText(kPasswordEdit, "");
  return 1;
}

int LoginToAuthServer() {
  CNetForumClient& c = netForumClient;
  c.replyState.store(-1);
  netHooks.setEditText(kTitleEdit, "Verbinden...");
  c.stopping.store(0);
  Entered e;
  netHooks.getEditText(kNameEdit, e.name, sizeof e.name);
  netHooks.getEditText(kPasswordEdit, e.password, sizeof e.password);
  read_registry_string("GH2_NETFORUM_AUTHIP", e.server);
  // All checks run, but only the first fault in list order is shown: a name too long with a
  // password too short reports the name.
  for (const char* fault : {name_fault(e.name), password_fault(e.password), server_fault(e.server)})
    if (fault) return refuse(fault);
  return connect_and_ask(e, false);
}

// The two passwords are compared before anything else, and the password is checked before the
// name, the reverse of the login.
int CreateNewUser() {
  CNetForumClient& c = netForumClient;
  c.replyState.store(-1);
  Entered e;
  netHooks.getEditText(kNameEdit, e.name, sizeof e.name);
  netHooks.getEditText(kPasswordEdit, e.password, sizeof e.password);
  netHooks.getEditText(kConfirmEdit, e.confirmation, sizeof e.confirmation);
  read_registry_string("GH2_NETFORUM_AUTHIP", e.server);
  if (std::strcmp(e.password, e.confirmation) != 0) return refuse("Passworte sind nicht gleich");
  for (const char* fault : {password_fault(e.password), name_fault(e.name), server_fault(e.server)})
    if (fault) return refuse(fault);
  return connect_and_ask(e, true);
}

int ForumDisconnect() {
  netForumClient.Disconnect();
  return 1;
}
