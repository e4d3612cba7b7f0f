// The NetForum client: one global object (`netForumClient`) that logs in at the authentication
// server, moves to the game server it names, runs a receive thread that takes the server's frames
// apart and hands each to `Dispatch`, and sends the client's own messages one frame at a time.
//
// Threads: the menu actions and painters run on the timer thread, `Dispatch` on the receive
// thread. `tableLock` guards the tables that the receive thread writes and the painters read
// (players, games, chat, profiles, lists, histories, the portrait and news); it is never held while
// sending or showing a box. `state`, `replyState`, `serverAck` and the selections are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "net/forum_records.h"
#include "net/frames/forum_frame.h"
#include "platform/gdi/gdi.h"
#include "platform/net/winsock_types.h"
#include "platform/window/window_types.h"

namespace plat {
struct Thread;
struct Event;
}  // namespace plat

// `state` bits.
enum : int32_t {
  NF_SOCKETS = 0x1,
  NF_THREAD = 0x2,
  NF_CONNECTING = 0x4,
  NF_CONNECTED = 0x8,
  NF_RECEIVING = 0x10,
  NF_LEFT_OVER = 0x20,
  NF_FAILED = 0x400,
  NF_DISCONNECTED = 512,  // the whole word after Disconnect
  NF_NO_SOCKETS = 1024,   // the whole word when the sockets could not be started
};

// `currentScreen`.
enum : int32_t {
  NFS_LOGIN = -1,
  NFS_LOBBY = 0,
  NFS_GAMES = 1,
  NFS_RANKING = 2,
  NFS_PROFILE = 3,
  NFS_ROOMS = 4,
  NFS_NEW_GAME = 5,
  NFS_NEWS = 6,
  NFS_MAILBOX = 7,
  NFS_SEARCH = 8,
  NFS_UPDATE = 9,
  NFS_DOWNLOAD = 10,
  NFS_IN_GAME = 11,
};

// The receive thread waits for this thread message before it reads anything.
constexpr uint32_t kForumStartMessage = 1124;
constexpr uint16_t kForumPort = 1912;
// The largest payload a server message may carry: the receive area of every type that reads it all.
constexpr uint32_t kForumAreaSize = netframe::kForumMaxPayload;
// The largest download put together (a level or an update with its signature).
constexpr int64_t kMaxDownloadBytes = 20'000'000;
// An update ends in an Ed25519 signature of everything before it.
constexpr int kUpdateSignatureSize = 64;
constexpr int kUpdateKeySize = 32;
// A joiner's tries to reach the host of a lobby game, and the pause between them.
constexpr int kHostConnectTries = 10;
constexpr uint32_t kHostConnectPauseMs = 500;

// What the client calls outside the lobby that tests replace. The defaults are the game's own.
struct ForumCalls {
  // The public key that every downloaded update must be signed with; null: none, every update is
  // refused.
  const uint8_t* updateKey;
  // The folder the update archive goes to (the running program's folder).
  std::string (*programDir)();
  // The running program's file, whose time and checksum the login sends.
  std::string (*programPath)();
  // Marks the display as closing and posts WM_CLOSE to the main window.
  void (*closeGame)();
  // A modal message box with the text (statuses 0..4 and 15, the mail answers, refusals).
  void (*showMessage)(const char* text);
};
extern ForumCalls forumCalls;
void reset_forum_calls();
// The release key the program was built with (update_key.cpp, from GH2_UPDATE_KEY_FILE); null when
// it was built without one.
extern const uint8_t* const releaseUpdateKey;

class CNetForumClient {
 public:
  CNetForumClient();
  virtual ~CNetForumClient();
  CNetForumClient(const CNetForumClient&) = delete;
  CNetForumClient& operator=(const CNetForumClient&) = delete;

  int ConnectAuthServer();
  int ConnectGameServer();
  void Disconnect();
  // Bytes sent, or -1 refused (a payload above 1024 bytes, a packing failure, no connection).
  int Send(const void* payload, uint32_t size, uint32_t type);
  static unsigned ReceiveThread(void* client);
  // The current message's type; copies its payload into `buffer` (`size` bytes: a longer payload is
  // cut, a shorter one zero-filled) when bit 15 of the type is clear. Signals `payloadEvent`.
  int16_t GetPayload(void* buffer, uint32_t size);
  void Dispatch(int16_t type);
  // Keeps a received message as the current one (payloads above 10,102 bytes cut) and dispatches it.
  void TakeMessage(uint16_t type, const uint8_t* payload, uint32_t length);
  // The payload bytes of the current message (inflated).
  uint32_t payload_length() const { return messageLength; }
  void RebuildRoomIndex();
  // The host's report at the end of a lobby game: 1 an ordinary end, 0 an abort.
  void ReportGameResult(int finished);
  // The login request (type 8) with the running program's version; what Send returns.
  int SendLoginRequest();
  // Appends a received mail to the user's mailbox file; 0 when it cannot be opened.
  int AppendMail(const forum::NetMail& mail);
  // Rewrites the mailbox file with `mails`, keeping the records behind the ones they were read from
  // (mails beyond the first 20 and mails appended since); nothing when it cannot be written.
  void SaveMailbox();
  // Reads the first 20 mails of the mailbox file into `mails` (none when it cannot be opened).
  void LoadMailbox();
  // Sends a file image in type-14 blocks of 990 bytes (`type` bit 15: uncompressed), drawing a
  // progress bar on the screen after each full block.
  void UploadFile(int32_t size, const uint8_t* data, uint32_t type, int32_t subCode);
  // Type 3: a chat line, cut to 100 characters.
  void SendChatLine(const char* text);
  // Type 10: a move to a room, or onto (off) a seat of a game of the current room.
  void SendMove(int32_t room, int32_t game, int32_t seat);
  // A request carrying a name in a zero-filled record of `size` bytes.
  void SendName(uint32_t type, const char* name, uint32_t size);
  // A request carrying one int32.
  void SendWord(uint32_t type, int32_t value);

  // The screens' lists and fields, each on its own screen only (timer thread).
  void FillPlayerList();
  void FillRoomList();
  void RefreshGameList();
  void FillSearchResults();
  void FillDownloadList();
  void ShowOwnProfile();
  void ShowPlayerProfile();
  void ShowNews();
  void ClearChatInput();
  // The current screen's lists and fields again, when the receive thread changed their tables.
  void RefreshScreen();
  // The list callbacks: a chosen row of the player, room or result list, a click into the games
  // list's row and part (true when a seat request now waits for its answer), a mail shown, a
  // download chosen.
  void SelectPlayerRow(int32_t row);
  bool ClickGameList(int32_t row, int32_t part);
  void PaintMailRow(int32_t row);
  void SelectDownloadRow(int32_t row);
  // The painters (timer thread, under tableLock).
  void PaintRoomRow(plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row);
  void PaintGameList(plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row);
  void PaintChat(plat::gdi::HDC dc, const plat::RECT& rect);
  void PaintRanking(plat::gdi::HDC dc, const plat::RECT& rect);
  void PaintHistory(plat::gdi::HDC dc, const plat::RECT& rect);
  void PaintPortrait(plat::gdi::HDC dc, int32_t x, int32_t y);

  // Tests: everything back to the state after construction (the connection closed first).
  void Reset();

  // Frame head sizes.
  int32_t headerLengthSize = 4, headerMagicSize = 4, headerTypeSize = 2;
  std::atomic<int32_t> replyState{-1};
  std::atomic<int32_t> lobbySlot{0};
  plat::SOCKET authSocket = plat::INVALID_SOCKET, gameSocket = plat::INVALID_SOCKET;
  std::atomic<plat::SOCKET> activeSocket{plat::INVALID_SOCKET};
  plat::sockaddr_in serverAddress{};
  uint8_t sendFrame[netframe::kForumSendFrameSize]{};
  uint8_t message[netframe::kForumReceiveSize]{};
  std::atomic<int32_t> state{0};
  std::atomic<int32_t> stopping{0};
  plat::Event* payloadEvent = nullptr;
  std::atomic<int32_t> running{0};
  plat::Thread* threadHandle = nullptr;
  std::atomic<uint32_t> threadId{0};
  std::atomic<int32_t> lastError{0};

  // The tables, under tableLock.
  std::recursive_mutex tableLock;
  forum::NetGame games[forum::kGames]{};
  forum::NetPlayer players[forum::kRooms][forum::kRoomSlots]{};
  int32_t roomPlayers[forum::kRooms][forum::kRoomSlots]{};
  int32_t gameSeats[forum::kRooms][forum::kGames][forum::kGameSeatRows]{};
  int32_t gameRunning[forum::kGames]{};
  forum::NetProfile ownProfile{}, viewedProfile{};
  char authAddress[forum::kAddressSize]{};
  uint16_t authPort = kForumPort;
  char gameAddress[forum::kAddressSize]{};
  uint16_t gamePort = 0;
  char userName[forum::kNameSize]{};
  char password[forum::kPasswordSize]{};
  char chat[forum::kValidRooms][forum::kChatRoomLines][forum::kChatLineSize]{};
  std::atomic<int32_t> loginKind{1};
  int32_t newGamePlayers = 2, newGameLevelPlayers = 0;
  int32_t newGameSlots[forum::kSeatsPerGame] = {1, 2, 3};
  std::atomic<int32_t> currentScreen{NFS_LOGIN};
  std::atomic<int32_t> selectedPlayer{-1}, currentRoom{-1}, currentGame{-1}, selectedMail{-1}, selectedSearchResult{-1},
      selectedRoom{-1}, selectedDownload{-1};
  uint8_t* portrait = nullptr;
  uint8_t* download = nullptr;
  int32_t portraitSize = 0, chunksReceived = 0, bytesReceived = 0;
  char* newsText = nullptr;
  int32_t mailCount = 0;
  forum::NetMail mails[forum::kMails]{};
  std::atomic<int32_t> newMail{0};
  char searchResults[forum::kSearchResults][forum::kNameSize]{};
  int32_t searchCount = 0, searchPending = 0;
  char downloads[forum::kDownloads][forum::kDownloadNameSize]{};
  int32_t downloadCount = 0;
  char downloadName[forum::kDownloadFileNameSize]{};
  int32_t historyKind = -1;
  char roomNames[forum::kNamedRooms][forum::kRoomNameSize]{};
  forum::NetRanking ranking{};
  int16_t roomOpenGames[forum::kNamedRooms]{};
  uint8_t normalHistory[932]{}, duelHistory[1412]{}, trioHistory[1628]{};
  std::atomic<int32_t> serverAck{0};
  // The receive thread changed what the current screen lists; RefreshScreen fills it again.
  std::atomic<int32_t> screenStale{0};
  // The mailbox file's records that `mails` was read from (the rest stay when it is rewritten);
  // mailboxLock keeps the receive thread's append out of a read or rewrite.
  int32_t mailsLoaded = 0;
  std::mutex mailboxLock;

  // The download being put together: its size as allocated and the blocks seen so far, so that a
  // block that comes twice or does not fit is refused.
  int64_t downloadSize = 0;
  int32_t downloadBlocks = 0;
  uint8_t* blockSeen = nullptr;

 private:
  friend struct ForumClientAccess;
  void construct();
  void destroy();
  bool open_sockets();
  bool connect_active(const char* address, uint16_t port, plat::SOCKET socket);
  void close_socket(plat::SOCKET* socket);
  void clear_after_disconnect();
  bool current(uint32_t generation) const;
  void receive_loop(uint32_t generation);
  bool take_frames(uint32_t* buffered, uint32_t generation);
  void lost_connection(bool socketError);
  void keep_message(uint16_t type, const uint8_t* payload, uint32_t length);
  // Dispatch by topic (netforum_dispatch.cpp, netforum_download.cpp, netforum_game.cpp).
  void login_answer(int16_t type);
  void auth_answer();
  void data_block();
  void download_block(const forum::DataBlockHead& head, const uint8_t* data, uint32_t available);
  void finish_update(int subCode);
  void finish_level();
  void drop_download();
  void game_start();
  void add_chat_line(const char* text);

  std::mutex sendLock;         // one frame built and sent at a time
  uint32_t messageLength = 0;  // the payload bytes of `message` (inflated)
  uint8_t receiveBuffer[netframe::kForumReceiveSize]{};
  // Generation of this client's receive thread: a thread left running by a Disconnect on itself
  // stops once a newer login of the same client has started another (other clients keep theirs).
  std::atomic<uint32_t> receiveGeneration{0};
  uint8_t inflateBuffer[netframe::kForumMaxPayload]{};
  bool socketsStarted = false;
  bool streamRestarted = false;  // the game server's stream replaced the authentication server's
};

extern CNetForumClient netForumClient;

// A lobby game whose join answer did not come in time or was given up with Esc: the game ends, its
// message is shown and the games screen ("I_SPIELE") comes next. Runs on the timer thread.
void abandon_lobby_game();

// The last write time (FILETIME) and CRC-32 of a program file; both 0 when it cannot be read.
void program_version(const std::string& path, uint64_t* fileTime, uint32_t* crc);

// Shows a lobby status: codes 0..4 and 15 at once in the message box; the others through
// `netMessage` and an input event for the menu dispatcher; other codes nothing.
void show_net_forum_status(int code);
