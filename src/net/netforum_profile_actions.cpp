// The ranking ("I_RANGLISTE"), a player's profile with his history ("I_PROFIL_ANSEHEN"), the own
// profile text and password, the player search ("I_ALLESPIELER") and the news ("I_NEWS").
#include <sodium.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "net/setup_calls.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/lobby_dialogs.h"
#include "ui/screen/modal_dialog.h"

namespace {

using namespace forum;

constexpr int kTitleEdit = 0, kSearchEdit = 7;
constexpr int kList = 0;
// The profile screen's buttons that only the user's own profile shows.
constexpr int kOwnButtons[] = {4, 5, 6};
constexpr uint32_t kPasswordType = 4, kNewsRequest = 29, kSearchType = 101, kRankingRequest = 106;
// Indexed by the kind given to history(). The order must match the titles and branches of
// PaintHistory, or a request would fill one history while another is drawn.
constexpr uint32_t kHistoryRequests[] = {108, 109, 107};  // 2er, 3er, normal games
constexpr uint32_t kHistoryRequestSize = kNameSize;

// The name of the player chosen in the lobby's list ("" none).
std::string chosen_player(CNetForumClient& c) {
  // Takes the lock itself, so callers ask for the name before they lock tableLock for their own
  // work.
  std::lock_guard hold(c.tableLock);
  const int room = c.currentRoom.load(), row = c.selectedPlayer.load();
  if (!valid_room(room) || row < 0 || row >= kRoomSlots) return {};
  const int slot = c.roomPlayers[room][row];
  if (slot < 0 || slot >= kRoomSlots) return {};
  return std::string(c.players[room][slot].name, strnlen(c.players[room][slot].name, kNameSize));
}

// Pointer and size change together under the lock the painter holds, so it never sees a freed
// buffer. Freeing a null pointer does nothing, so repeated calls are harmless.
void free_portrait(CNetForumClient& c) {
  std::lock_guard hold(c.tableLock);
  std::free(c.portrait);
  c.portrait = nullptr;
  c.portraitSize = 0;
}

// The own profile as one type-14 block of sub-code 0.
void send_own_profile(CNetForumClient& c) {
  UploadBlock block{};
  block.subCode = 0;
  block.size = sizeof(NetProfile);
  block.blocks = 1;
  block.number = 0;
  {
    // The profile is copied under the lock and sent after its release, so a slow send does not
    // hold up the painters.
    std::lock_guard hold(c.tableLock);
    std::memcpy(block.data, &c.ownProfile, sizeof c.ownProfile);
  }
  c.Send(&block, sizeof block, kUploadType);
  // The profile can carry the password that EnterIChangePW puts in. sodium_memzero is used because
  // a plain memset before the return may be dropped by the optimiser.
  sodium_memzero(&block, sizeof block);
}

int history(int kind) {
  CNetForumClient& c = netForumClient;
  c.historyKind = kind;
  const std::string name = chosen_player(c);
  // Reset before the request leaves; the other way round the reset could overwrite what an answer
  // had already set. The other requests here keep the same order.
  c.replyState.store(-1);
  c.SendName(kHistoryRequests[kind], name.c_str(), kHistoryRequestSize);
  redraw_forum_screen();
  return 1;
}

}  // namespace

int EnterIRangliste() {
  CNetForumClient& c = netForumClient;
  {
    std::lock_guard hold(c.tableLock);
    // Empty names make PaintRanking show "-" in each row, so no old ranking stands there until the
    // new one arrives.
    std::memset(&c.ranking, 0, sizeof c.ranking);
  }
  netHooks.setEditText(kTitleEdit, "Rangliste");
  c.currentScreen.store(NFS_RANKING);
  c.replyState.store(-1);
  c.SendWord(kRankingRequest, 0);
  return 1;
}

int EnterIProfilAnsehen() {
  CNetForumClient& c = netForumClient;
  netHooks.setEditText(kTitleEdit, "Profil ansehen");
  const std::string name = chosen_player(c);
  c.currentScreen.store(NFS_PROFILE);
  c.SendName(kProfileRequest, name.c_str(), kNameRequestSize);
  // Dropped before the new portrait is requested: the earlier player's picture disappears, and the
  // new one cannot be freed by this call.
  free_portrait(c);
  c.SendName(kPortraitRequest, name.c_str(), kNameRequestSize);
  c.historyKind = -1;
  bool own;
  {
    std::lock_guard hold(c.tableLock);
    // Upper and lower case count as equal. Without a chosen player the name is empty and the
    // profile is treated as someone else's.
    own = !name.empty() && strncasecmp(name.c_str(), c.userName, kNameSize) == 0;
  }
  for (int button : kOwnButtons) netHooks.setButtonValue(button, own ? 0 : 1);
  return 1;
}

int OnProfil2erTurnier() { return history(0); }
int OnProfil3erTurnier() { return history(1); }
int OnProfilNormSpiel() { return history(2); }

int SendProfil() {
  CNetForumClient& c = netForumClient;
  // The dialog works on this copy, so cancelling leaves the profile as it was, and tableLock is
  // not held while the user types.
  char text[kEditTextSize] = {};
  {
    std::lock_guard hold(c.tableLock);
    copy_field(text, sizeof text, c.ownProfile.text, sizeof c.ownProfile.text);
  }
  // Cleared first, so a 1 left by an earlier dialog cannot pass for a confirmation of this one.
  dialogResult = 0;
  setupCalls.runDialog(edit_text_proc, text);
  if (dialogResult != 1) return 1;
  char name[kNameSize];
  {
    std::lock_guard hold(c.tableLock);
    NetProfile& p = c.ownProfile;
    // The whole record is sent byte for byte; without the clearing, the rest of a longer old text
    // would go along behind the new one.
    std::memset(p.text, 0, sizeof p.text);
    copy_field(p.text, sizeof p.text, text, sizeof text);
    // The two flags tell which part of the profile is meant. EnterIChangePW sets them the other
    // way round, so both are written each time.
    p.changePassword = 0;
    p.changeText = 1;
    copy_field(name, sizeof name, c.userName, sizeof c.userName);
  }
  send_own_profile(c);
  forumCalls.showMessage("Profil wurde abgeschickt\nWarten Sie auf die Freischaltung");
  c.SendName(kProfileRequest, name, kNameRequestSize);
  return 1;
}

int EnterIChangePW() {
  CNetForumClient& c = netForumClient;
  PasswordRecord record{};
  {
    std::lock_guard hold(c.tableLock);
    copy_field(record.password, sizeof record.password, c.password, sizeof c.password);
    copy_field(record.email, sizeof record.email, c.ownProfile.mail, sizeof c.ownProfile.mail);
  }
  // The dialog edits the record in place, so the old password has to be kept aside for the
  // comparison afterwards.
  char oldPassword[sizeof record.password];
  std::memcpy(oldPassword, record.password, sizeof oldPassword);
  dialogResult = 0;
  setupCalls.runDialog(change_password_proc, &record);
  if (dialogResult == 1) {
    // The comparisons and copies below need closed strings, whatever the dialog left in the last
    // byte.
    record.password[sizeof record.password - 1] = '\0';
    record.email[sizeof record.email - 1] = '\0';
    bool mailChanged;
    PasswordChange change{};
    {
      std::lock_guard hold(c.tableLock);
      NetProfile& p = c.ownProfile;
      // The mail address and the password are checked apart: a new address sends the whole
      // profile, a new password the PasswordChange record, and one confirmation can send both.
      mailChanged = strncasecmp(record.email, p.mail, sizeof p.mail) != 0;
      if (mailChanged) {
        std::memset(p.mail, 0, sizeof p.mail);
        copy_field(p.mail, sizeof p.mail, record.email, sizeof record.email);
        std::memset(p.name, 0, sizeof p.name);
        copy_field(p.name, sizeof p.name, c.userName, sizeof c.userName);
        std::memset(p.password, 0, sizeof p.password);
        copy_field(p.password, sizeof p.password, record.password, sizeof record.password);
        p.changePassword = 1;
        p.changeText = 0;
      }
      copy_field(change.userName, sizeof change.userName, c.userName, sizeof c.userName);
    }
    if (mailChanged) send_own_profile(c);
    if (strcasecmp(record.password, oldPassword) != 0) {
      copy_field(change.password, sizeof change.password, record.password, sizeof record.password);
      std::memcpy(change.gameId, "gh2", 3);
      c.Send(&change, sizeof change, kPasswordType);
    }
    sodium_memzero(&change, sizeof change);
    forumCalls.showMessage("\xC4nderung wurde abgeschickt");
  }
  // Runs after a cancelled dialog too, because the record held the current password before the
  // dialog opened.
  sodium_memzero(&record, sizeof record);
  sodium_memzero(oldPassword, sizeof oldPassword);
  return 1;
}

int EnterINews() {
  CNetForumClient& c = netForumClient;
  {
    std::lock_guard hold(c.tableLock);
    // Freed and set to null under one lock, so other holders of tableLock find either the old text
    // or none, never a dangling pointer.
    std::free(c.newsText);
    c.newsText = nullptr;
  }
  c.currentScreen.store(NFS_NEWS);
  c.replyState.store(-1);
  c.SendWord(kNewsRequest, 0);
  return 1;
}

int EnterIAlleSpieler() {
  CNetForumClient& c = netForumClient;
  {
    std::lock_guard hold(c.tableLock);
    // Emptied before FillSearchResults runs below, so the screen does not open with the hits of an
    // earlier search.
    c.searchCount = 0;
  }
  netHooks.setEditText(kTitleEdit, "Spieler suchen");
  netHooks.setEditText(kSearchEdit, "");
  netHooks.focusEdit(kSearchEdit);
  c.currentScreen.store(NFS_SEARCH);
  c.ShowPlayerProfile();
  c.FillSearchResults();
  netHooks.listSelect(kList, -1);
  return 1;
}

int OnAlleSpielerSuchenStarten() {
  CNetForumClient& c = netForumClient;
  {
    std::lock_guard hold(c.tableLock);
    c.searchCount = 0;
    c.searchPending = 0;
  }
  char text[256] = {};
  netHooks.getEditText(kSearchEdit, text, sizeof text);
  // Sent at its full fixed size, whatever the length typed. The zero fill keeps stray stack bytes
  // out of the message, and longer input is cut to fit.
  char search[kNameSize] = {};
  copy_field(search, sizeof search, text, sizeof text);
  c.replyState.store(-1);
  c.Send(search, sizeof search, kSearchType);
  return 1;
}

int OnAlleSpielerGoto() {
  CNetForumClient& c = netForumClient;
  int room;
  {
    std::lock_guard hold(c.tableLock);
    room = c.viewedProfile.room;
  }
  // Returns 0 and sends nothing if the viewed player is in no valid room or already in the user's
  // own.
  if (!valid_room(room) || room == c.currentRoom.load()) return 0;
  c.replyState.store(-1);
  c.SendMove(room, -1, -1);
  return 1;
}
