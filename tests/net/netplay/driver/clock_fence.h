// Keeps the seats' battle clocks together. Each seat of the driver runs its battle on its own fake
// clock, as fast as its process gets the processor; on a loaded machine one seat could run tens of
// battle seconds ahead of another, which real machines, whose clocks run at one pace, never do, and
// orders timed by battle seconds would then meet other situations than the scenario was written for.
// Each seat writes its battle second to its file in a shared folder and waits while it is more than
// kLeadSeconds ahead of a seat still counting. A seat that ended writes "end"; one whose second has
// not moved for kStaleMs of real time (a process killed) no longer holds the others. The slowest seat
// never waits, so the seats cannot hold each other up for good.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace netplay {

class ClockFence {
 public:
  static constexpr int kLeadSeconds = 2;
  static constexpr int kStaleMs = 10000;

  // An empty folder turns the fence off.
  ClockFence(std::string folder, int ownSeat, int seats);
  // Called each round with the battle second: writes it when it moved, then waits while ahead.
  void poll(int second);
  void end();

 private:
  struct Peer {
    std::string file;
    int second = 0;
    bool ended = false;
    std::chrono::steady_clock::time_point moved;
  };
  void write(const std::string& text) const;
  void read(Peer& peer, std::chrono::steady_clock::time_point now) const;
  bool ahead_of_a_live_peer(int second);

  std::string folder_;
  std::string ownFile_;
  std::vector<Peer> peers_;
  int written_ = -1;
};

}  // namespace netplay
