// The client's connections: the authentication server, the switch to the game server, the end of
// both, sending, and the receive thread that takes the server's frames apart.
#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "net/netforum_client.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/window/window.h"

namespace {

// Generation of the receive thread: a thread left running by a Disconnect on itself stops once a
// newer login has started another.
std::atomic<uint32_t> receiveGeneration{0};

// The IPv4 address of a dotted text or a host name (network order); INADDR_NONE when neither.
uint32_t resolve_address(const char* text) {
  // The dotted form is tried first, so a numeric address needs no name lookup.
  uint32_t address = 0;
  if (plat::parse_ipv4(text, &address)) return address;
  const plat::hostent* host = plat::gethostbyname(text);
  if (host && host->h_addr_list && host->h_addr_list[0]) {
    // Only the first address of the list is used.
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return address;
  }
  return plat::inet_addr(text);
}

// Lives on the stack of `ConnectAuthServer`. The thread copies it before signalling `started`, and
// the creator waits for that signal before it destroys the event and returns.
struct ThreadStart {
  CNetForumClient* client;
  uint32_t generation;
  plat::Event* started;
};

}  // namespace

// The flag pairs each successful WSAStartup with one WSACleanup in `Disconnect`; a repeated call
// does nothing. 0x0101 requests Winsock 1.1.
bool CNetForumClient::open_sockets() {
  if (socketsStarted) return true;
  plat::WSADATA data{};
  if (plat::WSAStartup(0x0101, &data) != 0) return false;
  socketsStarted = true;
  return true;
}

// Takes the field's address so that it reads INVALID_SOCKET afterwards and a second call does
// nothing. The shutdown ends both directions, which releases a `recv` blocked on the socket.
void CNetForumClient::close_socket(plat::SOCKET* socket) {
  if (*socket == plat::INVALID_SOCKET) return;
  plat::shutdown(*socket, plat::SD_BOTH);
  plat::closesocket(*socket);
  *socket = plat::INVALID_SOCKET;
}

// On failure `NF_CONNECTING` stays set; both callers then call `Disconnect`, which replaces the
// whole state word. `NF_CONNECTED` is set only after the connect succeeded, because the receive
// loop takes it as leave to read.
bool CNetForumClient::connect_active(const char* address, uint16_t port, plat::SOCKET socket) {
  serverAddress = {};
  serverAddress.sin_family = plat::AF_INET;
  serverAddress.sin_port = plat::htons(port);
  serverAddress.sin_addr.s_addr = resolve_address(address);
  state.fetch_or(NF_CONNECTING);
  if (plat::connect(socket, reinterpret_cast<const plat::sockaddr*>(&serverAddress), sizeof serverAddress) != 0) {
    lastError.store(plat::WSAGetLastError());
    return false;
  }
  state.fetch_and(~NF_CONNECTING);
  state.fetch_or(NF_CONNECTED);
  return true;
}

int CNetForumClient::ConnectAuthServer() {
  const int32_t s = state.load();
  // The whole word is compared, so any further bit, such as `NF_THREAD` or `NF_FAILED`, refuses a
  // new login until `Disconnect` has run.
  if (s != NF_SOCKETS && s != NF_DISCONNECTED) return 0;
  if (!open_sockets()) {
    state.store(NF_NO_SOCKETS);
    return 0;
  }
  state.store(NF_SOCKETS);
  serverAddress = {};
  std::memset(message, 0, sizeof message);
  messageLength = 0;
  running.store(1);
  authSocket = plat::socket(plat::AF_INET, plat::SOCK_STREAM, 0);
  // The game server's socket is created here too, but stays unconnected until `ConnectGameServer`.
  gameSocket = plat::socket(plat::AF_INET, plat::SOCK_STREAM, 0);
  if (authSocket == plat::INVALID_SOCKET || gameSocket == plat::INVALID_SOCKET) {
    lastError.store(plat::WSAGetLastError());
    Disconnect();
    return 0;
  }
  // `fetch_add` returns the old value, so the thread gets the new one: with a counter of 0 it
  // becomes 1 and the thread carries 1. A thread with an older number then fails the test in
  // `current`.
  ThreadStart start{this, receiveGeneration.fetch_add(1) + 1, plat::event_create(true, false)};
  threadHandle = plat::thread_start(ReceiveThread, &start, "netforum receive");
  if (!threadHandle) {
    plat::event_destroy(start.started);
    Disconnect();
    return 0;
  }
  plat::event_wait(start.started, plat::INFINITE);  // the thread's id is known from here on
  plat::event_destroy(start.started);
  activeSocket.store(authSocket);
  state.fetch_or(NF_THREAD);
  if (!connect_active(authAddress, authPort, authSocket)) {
    Disconnect();
    return 0;
  }
  // The receive thread sits in its message loop until this arrives, so it starts reading on a
  // connected socket.
  plat::PostThreadMessage(threadId.load(), kForumStartMessage, 0, 0);
  return 1;
}

// Moves the session to the second socket while the receive thread keeps running. Address, port and
// socket must be there already, otherwise nothing changes and the result is 0.
int CNetForumClient::ConnectGameServer() {
  if (gameAddress[0] == '\0' || gamePort == 0 || gameSocket == plat::INVALID_SOCKET) return 0;
  if (authSocket != plat::INVALID_SOCKET) {
    // Switched before the old socket is closed, so a `Send` that loads the active socket from here
    // on does not get the closed one.
    activeSocket.store(gameSocket);
    close_socket(&authSocket);
  }
  serverAddress = {};
  std::memset(message, 0, sizeof message);
  messageLength = 0;
  streamRestarted = true;  // bytes of the old server are not parsed any more
  // With `NF_CONNECTED` clear the receive loop does not start another read until the new
  // connection stands.
  state.fetch_and(~(NF_CONNECTED | NF_LEFT_OVER));
  state.fetch_or(NF_THREAD);
  if (!connect_active(gameAddress, gamePort, gameSocket)) {
    Disconnect();
    return 0;
  }
  return 1;
}

void CNetForumClient::clear_after_disconnect() {
  authSocket = gameSocket = plat::INVALID_SOCKET;
  activeSocket.store(plat::INVALID_SOCKET);
  state.store(NF_DISCONNECTED);
  running.store(0);
  replyState.store(-1);
  currentScreen.store(NFS_LOGIN);
  gamePort = 0;
  {
    std::lock_guard hold(tableLock);
    // `sodium_memzero` is used because a compiler may drop a plain memset of memory that is not
    // read again.
    sodium_memzero(password, sizeof password);
    std::memset(userName, 0, sizeof userName);
    std::memset(gameAddress, 0, sizeof gameAddress);
    std::free(portrait);
    portrait = nullptr;
    portraitSize = 0;
    std::free(newsText);
    newsText = nullptr;
    std::memset(chat, 0, sizeof chat);
  }
  {
    // `Send` builds its frames in this buffer under the same lock. `tableLock` is released before,
    // so the two are not held together here.
    std::lock_guard hold(sendLock);
    sodium_memzero(sendFrame, sizeof sendFrame);
  }
  std::memset(message, 0, sizeof message);
  messageLength = 0;
}

// A second call returns at once. The order matters: marks first, then the sockets, then the wait,
// because a thread blocked in `recv` comes back only once its socket is closed.
void CNetForumClient::Disconnect() {
  if (state.load() == NF_DISCONNECTED) return;
  // `Dispatch` can lead here on the receive thread, which must not wait for itself.
  const bool onReceiveThread = threadHandle && plat::current_thread_id() == threadId.load();
  stopping.store(1);
  running.store(0);
  // Frees a thread that is still waiting for its start message, as after a failed connect;
  // `running` is already 0, so it leaves the receive loop at once.
  if (threadHandle && !onReceiveThread) plat::PostThreadMessage(threadId.load(), kForumStartMessage, 0, 0);
  activeSocket.store(plat::INVALID_SOCKET);
  close_socket(&authSocket);
  close_socket(&gameSocket);
  if (threadHandle) {
    // On the receive thread itself only the marks are set: the thread ends after this message.
    if (!onReceiveThread) plat::thread_wait(threadHandle, plat::INFINITE);
    plat::thread_close(threadHandle);
    threadHandle = nullptr;
  }
  // Cleared only after the wait: `lost_connection` reads it to stay quiet about a socket error
  // that this close caused.
  stopping.store(0);
  clear_after_disconnect();
  // Each login starts the socket layer for itself and ends it here.
  if (socketsStarted) plat::WSACleanup();
  socketsStarted = false;
}

// The lock covers building and sending, since `sendFrame` is shared and frames of two threads must
// not mix. A refused payload or a missing socket gives -1 without touching `state`.
int CNetForumClient::Send(const void* payload, uint32_t size, uint32_t type) {
  std::lock_guard hold(sendLock);
  const int frame = netframe::build_forum_frame(payload, size, type, sendFrame, sizeof sendFrame);
  if (frame < 0) return -1;
  const plat::SOCKET socket = activeSocket.load();
  if (socket == plat::INVALID_SOCKET) return -1;
  const int sent = plat::send(socket, reinterpret_cast<const char*>(sendFrame), frame, 0);
  // Catches both an error (-1) and a partly sent frame; the caller gets the raw count.
  if (sent < frame) {
    state.fetch_or(NF_FAILED);
    lastError.store(plat::WSAGetLastError());
  }
  return sent;
}

unsigned CNetForumClient::ReceiveThread(void* arg) {
  const ThreadStart start = *static_cast<ThreadStart*>(arg);
  CNetForumClient* client = start.client;
  client->threadId.store(plat::current_thread_id());
  plat::event_set(start.started);
  plat::MSG msg;
  // Other messages are discarded. A quit message or an error ends the wait as well, and
  // `receive_loop` then decides by `current` whether to go on.
  while (plat::GetMessage(&msg, nullptr, 0, 0) > 0 && msg.message != kForumStartMessage) {
  }
  client->receive_loop(start.generation);
  return 0;
}

void CNetForumClient::lost_connection(bool socketError) {
  state.fetch_and(~(NF_LEFT_OVER | NF_RECEIVING));
  state.fetch_or(NF_FAILED);
  if (socketError && !stopping.load()) {
    int32_t pending = -1;
    // Changes only a reply still pending (-1) to 0, so an answer that has already come in is kept.
    replyState.compare_exchange_strong(pending, 0);
    show_net_forum_status(5);
  }
}

// `running` ends the thread on a normal `Disconnect`; the generation ends one that outlived it
// when a new login has set `running` again.
bool CNetForumClient::current(uint32_t generation) const {
  return running.load() != 0 && receiveGeneration.load() == generation;
}

void CNetForumClient::receive_loop(uint32_t generation) {
  uint32_t buffered = 0;
  while (current(generation)) {
    if ((state.load() & NF_CONNECTED) == 0) {
      plat::Sleep(1);
      continue;
    }
    state.fetch_or(NF_RECEIVING);
    // Bytes left in the buffer are parsed before more are read, otherwise a complete frame could
    // wait for the server's next data.
    if ((state.load() & NF_LEFT_OVER) == 0) {
      const int n = plat::recv(activeSocket.load(), reinterpret_cast<char*>(receiveBuffer + buffered),
                               static_cast<int>(sizeof receiveBuffer - buffered), 0);
      // Tested before `n`, because after a `Disconnect` the result of the read no longer matters.
      if (!current(generation)) return;
      if (n <= 0) {
        if (n < 0) lastError.store(plat::WSAGetLastError());
        lost_connection(n < 0);
        return;
      }
      buffered += static_cast<uint32_t>(n);
    }
    if (!take_frames(&buffered, generation)) {
      if (current(generation)) lost_connection(false);
      return;
    }
  }
}

// Parses and dispatches every whole frame at the start of the buffer; false when the bytes break
// the frame rules (the connection then ends without a message) or the client stopped.
bool CNetForumClient::take_frames(uint32_t* buffered, uint32_t generation) {
  for (;;) {
    netframe::Frame frame;
    const netframe::FrameResult result =
        netframe::take_frame(receiveBuffer, *buffered, inflateBuffer, netframe::kForumLimits, &frame);
    if (result == netframe::FrameResult::kIncomplete) {
      state.fetch_and(~NF_LEFT_OVER);
      return true;
    }
    if (result != netframe::FrameResult::kFrame) return false;
    // The payload is copied out before the buffer moves: a plain one lies inside it.
    streamRestarted = false;
    keep_message(frame.type, frame.payload, frame.payloadLength);
    // With 50 bytes buffered and a frame of 30, the last 20 move to the front and `NF_LEFT_OVER`
    // is set. If they are no whole frame, the next pass clears the flag and the following read
    // appends at offset 20.
    const uint32_t rest = *buffered - frame.size;
    std::memmove(receiveBuffer, receiveBuffer + frame.size, rest);
    *buffered = rest;
    if (rest > 0) state.fetch_or(NF_LEFT_OVER);
    Dispatch(static_cast<int16_t>(frame.type));
    // `Dispatch` may have disconnected the client, so this is asked before anything else is
    // parsed.
    if (!current(generation)) return true;
    // Set when `Dispatch` went through `ConnectGameServer`: the remaining bytes belong to the old
    // server and are dropped.
    if (streamRestarted) {
      *buffered = 0;
      streamRestarted = false;
      state.fetch_and(~NF_LEFT_OVER);
      return true;
    }
  }
}

// Stores the payload behind a rebuilt plain frame head, whatever form it arrived in, so
// `GetPayload` finds the type at offset 8. The length field is computed from the cut size, not
// from the received one.
void CNetForumClient::keep_message(uint16_t type, const uint8_t* payload, uint32_t length) {
  const uint32_t n = std::min(length, netframe::kForumMaxPayload);
  std::memcpy(message + netframe::kLengthFieldSize, netframe::kMagicPlain, 4);
  write_le16(message + 8, type);
  if (n > 0) std::memcpy(message + netframe::kFrameHeadSize, payload, n);
  messageLength = n;
  write_le32(message, n + netframe::kMinFrameLength);
}

// Takes the same two steps as `take_frames`, but without a socket or the receive buffer.
void CNetForumClient::TakeMessage(uint16_t type, const uint8_t* payload, uint32_t length) {
  keep_message(type, payload, length);
  Dispatch(static_cast<int16_t>(type));
}
