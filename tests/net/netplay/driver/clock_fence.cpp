/*
 * Passes each seat's battle second to the others through one small file per seat. The constructor
 * publishes 0 and lists the peers' files; poll publishes a new second, then rereads those files
 * every 2 ms until no live peer lags too far.
 */
#include "clock_fence.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace netplay {

namespace {

std::string seat_file(const std::string& folder, int seat) { return folder + "/seat" + std::to_string(seat); }

}  // namespace

ClockFence::ClockFence(std::string folder, int ownSeat, int seats) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  ownFile_ = seat_file(folder_, ownSeat);
  const auto now = std::chrono::steady_clock::now();
  // The stale time of a seat that never writes runs from here, not from the first poll.
  for (int seat = 0; seat < seats; ++seat)
    if (seat != ownSeat) peers_.push_back({seat_file(folder_, seat), 0, false, now});
  write("0");
  // Matches the file, so poll(0) returns without writing or waiting.
  written_ = 0;
}

// Written aside and renamed, so a reader never sees half a number.
void ClockFence::write(const std::string& text) const {
  const std::string aside = ownFile_ + ".new";
  std::ofstream(aside, std::ios::trunc) << text;
  std::error_code ignored;
  std::filesystem::rename(aside, ownFile_, ignored);
}

// A seat without a file yet has not started its battle: it counts as at second 0 until it is stale.
void ClockFence::read(Peer& peer, std::chrono::steady_clock::time_point now) const {
  std::ifstream in(peer.file);
  std::string text;
  if (!(in >> text)) return;
  if (text == "end") {
    peer.ended = true;
    return;
  }
  const int second = std::atoi(text.c_str());
  // Only a changed number renews the peer's time, taken from this reader's own clock.
  if (second != peer.second) {
    peer.second = second;
    peer.moved = now;
  }
}

bool ClockFence::ahead_of_a_live_peer(int second) {
  const auto now = std::chrono::steady_clock::now();
  for (Peer& peer : peers_) {
    if (peer.ended) continue;
    read(peer, now);
    const bool live = !peer.ended && now - peer.moved < std::chrono::milliseconds(kStaleMs);
    // With a lead of 2, second 5 waits for a peer at 2 but not at 3.
    if (live && second - peer.second > kLeadSeconds) return true;
  }
  return false;
}

void ClockFence::poll(int second) {
  if (folder_.empty() || second == written_) return;
  // Published before the wait, so a seat further ahead can go on meanwhile.
  write(std::to_string(second));
  written_ = second;
  while (ahead_of_a_live_peer(second)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void ClockFence::end() {
  if (!folder_.empty()) write("end");
}

}  // namespace netplay
