/*
 * Keeps the chat lines in gameSession.chat, oldest first, in parallel arrays for sender, text and
 * colour, under sessionLock. New lines push out the oldest once the limit for the player's state
 * is reached, and the game clock removes them one by one. The two drawing functions read the same
 * log, one from the top down and the other from the bottom up.
 */
#include "net/chat_log.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "net/game_session.h"
#include "net/hooks.h"

namespace {

constexpr int kAgeingTicks = 1500;  // 15 s of game clock
constexpr int kBattleLineHeight = 16, kBattleChatLeft = 10;
// A COLORREF has red in its lowest byte and blue in its third, so 255 is red and 0xFF0000 is blue.
constexpr plat::gdi::COLORREF kBlue = 0xFF0000, kRed = 255, kBlack = 0;
constexpr int kChatHistoryField = 2, kPlayerListField = 0;

int line_limit() { return own_player_state() == PS_PLAYING ? kBattleChatLines : kChatLines; }

bool refreshes_history(int state) {
  return state != PS_BUYING && state != PS_LOADING && state != PS_DEPLOYING && state != PS_PLAYING;
}

// The log's first line out; the session lock is held.
int drop_oldest_locked() {
  ChatLog& c = gameSession.chat;
  if (c.count <= 0) {
    c.count = 0;
    return 0;
  }
  // With 5 lines, entries 1 to 4 move to 0 to 3. The three arrays must shift together, since a
  // line is known only by its shared index.
  const int rest = c.count - 1;
  std::memmove(c.colour, c.colour + 1, rest * sizeof c.colour[0]);
  std::memmove(c.text, c.text + 1, rest * sizeof c.text[0]);
  std::memmove(c.sender, c.sender + 1, rest * sizeof c.sender[0]);
  c.count = rest;
  return rest;
}

// A bounded copy that always ends the text (the source may be another field of the session).
void copy_text(char* to, size_t size, const char* from) {
  // One byte is kept back for the closing zero, and a null source gives an empty text.
  const size_t n = from ? strnlen(from, size - 1) : 0;
  std::memmove(to, from ? from : "", n);
  to[n] = 0;
}

}  // namespace

void add_chat_line(int32_t sender, int32_t colour, const char* text) {
  {
    std::lock_guard lock(sessionLock);
    ChatLog& c = gameSession.chat;
    if (c.count >= line_limit()) drop_oldest_locked();
    const int line = c.count;
    if (sender >= 0 && sender < kSeats)
      copy_text(c.sender[line], kChatSenderSize, gameSession.seatName[sender]);
    else
      copy_text(c.sender[line], kChatSenderSize, "GameCom");
    copy_text(c.text[line], kChatTextSize, text);
    c.colour[line] = colour;
    c.count = line + 1;
  }
  // This comes after the lock's scope has ended, so the hook runs without this function holding
  // sessionLock.
  if (refreshes_history(own_player_state())) refresh_mp_chat();
}

int drop_oldest_chat_line() {
  std::lock_guard lock(sessionLock);
  return drop_oldest_locked();
}

void clear_chat_log() {
  std::lock_guard lock(sessionLock);
  gameSession.chat = {};
}

void age_chat_log(int ticks) {
  if (!gameSession.multiplayerOn.load()) return;
  std::lock_guard lock(sessionLock);
  ChatLog& c = gameSession.chat;
  if (c.count <= 0) return;
  c.ageTicks += ticks;
  // The counter belongs to the whole log, so a new line does not restart it. At 1500 ticks nothing
  // happens yet; at 1501 one line goes, however many ticks were added.
  if (c.ageTicks > kAgeingTicks) {
    c.ageTicks = 0;
    drop_oldest_locked();
  }
}

void draw_battle_chat(plat::gdi::HDC hdc) {
  namespace gdi = plat::gdi;
  std::lock_guard lock(sessionLock);
  const ChatLog& c = gameSession.chat;
  gdi::SetBkMode(hdc, gdi::TRANSPARENT);
  for (int i = 0; i < c.count && i < kChatLines; ++i) {
    const std::string head = std::string(c.sender[i]) + ": ";
    const int y = kBattleLineHeight * i;
    gdi::SetTextColor(hdc, kBlue);
    gdi::TextOut(hdc, kBattleChatLeft, y, head.c_str(), static_cast<int>(head.size()));
    // The text starts where the sender's part ends: a head 40 pixels wide puts it at x = 50.
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32(hdc, head.c_str(), static_cast<int>(head.size()), &size);
    gdi::SetTextColor(hdc, static_cast<gdi::COLORREF>(c.colour[i]));
    gdi::TextOut(hdc, kBattleChatLeft + size.cx, y, c.text[i], static_cast<int>(std::strlen(c.text[i])));
  }
}

void draw_mp_chat_history(plat::gdi::HDC hdc, const plat::RECT& rect) {
  namespace gdi = plat::gdi;
  std::lock_guard lock(sessionLock);
  const ChatLog& c = gameSession.chat;
  gdi::SetBkMode(hdc, gdi::TRANSPARENT);
  int bottom = rect.bottom;
  // The newest line sits at the bottom and older ones stack above it. With the bottom at 200 and a
  // height of 32, a line takes 168 to 200 and the next one ends at 168.
  for (int i = c.count - 1; i >= 0; --i) {
    const std::string line = std::string(c.sender[i]) + ": " + c.text[i];
    plat::RECT band = {rect.left, rect.top, rect.right, bottom};
    const int height = gdi::DrawText(hdc, line.c_str(), -1, &band, gdi::DT_WORDBREAK | gdi::DT_CALCRECT);
    const int top = bottom - height;
    // A line that does not fit whole is left out, and with it all older ones.
    if (top < rect.top) break;
    // DT_CALCRECT only measures and may alter the rectangle, so the band is set anew.
    band = {rect.left, top, rect.right, bottom};
    gdi::SetTextColor(hdc, kBlack);
    gdi::DrawText(hdc, line.c_str(), -1, &band, gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
    // The sender is drawn a second time, in red, over the start of the black line.
    gdi::SetTextColor(hdc, kRed);
    gdi::DrawText(hdc, c.sender[i], -1, &band, gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    bottom = top;
  }
}

void refresh_mp_chat() { netHooks.setEditText(kChatHistoryField, ""); }
void refresh_mp_player_list() { netHooks.setEditText(kPlayerListField, ""); }
