// Load on a running lobby server over loopback, each client from a loopback address of its own:
//   netforum_load accounts DATA N            makes user0..user<N-1> (password "pw") at the server's cost
//   netforum_load logins PORT N [PID]        N clients log in at once: each one's time until it is in
//   netforum_load chat PORT N SECONDS [PID]  N clients log in one by one, then each sends a line a second
//   netforum_load silent PORT N [PID]        N connections from one address that send nothing, then a login
// PORT is the authentication server's on 127.0.0.1; the game server's comes with the login answer.
// With the server's PID the server's CPU time and memory are given as well.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/forum_records.h"
#include "net/frames/forum_frame.h"
#include "net/frames/netframe.h"
#include "store.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string client_address(int k) { return "127.0." + std::to_string(1 + k / 250) + "." + std::to_string(1 + k % 250); }

// One connection on host sockets: frames out as the client builds them, in through its reader.
class Conn {
 public:
  // Nothing is thrown on failure: the descriptor goes back to -1, and callers must ask ok() before
  // they rely on the connection. Binding first fixes the source address, while the port, still
  // zero, leaves the choice to the kernel.
  Conn(const std::string& from, const std::string& to, uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &at.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
      close_now();
      return;
    }
    // The bind has already used the local address, so the same structure can now carry the peer's.
    at.sin_port = htons(port);
    inet_pton(AF_INET, to.c_str(), &at.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) close_now();
  }
  ~Conn() { close_now(); }
  // May be called repeatedly. Resetting the descriptor keeps the destructor from closing a number
  // that the process may have handed to another thread's socket since.
  void close_now() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool ok() const { return fd_ >= 0; }
  // A payload that can't be framed, a closed connection and a partly written frame all give false.
  // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error instead of a
  // signal that would end the whole run.
  bool send(uint16_t type, const void* payload, uint32_t size) {
    uint8_t frame[netframe::kForumSendFrameSize];
    const int length = netframe::build_forum_frame(payload, size, type, frame, sizeof frame);
    return fd_ >= 0 && length > 0 && ::send(fd_, frame, static_cast<size_t>(length), MSG_NOSIGNAL) == length;
  }
  // The next frame within `ms`; false when none came or the connection ended.
  bool next(uint16_t* type, Bytes* payload, int ms) {
    // The deadline is fixed once, so a frame that trickles in piece by piece can't stretch the
    // wait.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      // The reader may take only part of the bytes. The rest stays in pending_ for the next turn
      // or the next call.
      const size_t took = reader_.feed(pending_.data(), pending_.size());
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(took));
      netframe::Frame frame;
      // Asked before the socket is touched, because one recv can bring several frames. The later
      // ones are then handed out by later calls without waiting.
      const netframe::FrameResult result = reader_.next(&frame);
      if (result == netframe::FrameResult::kFrame) {
        *type = frame.type;
        payload->assign(frame.payload, frame.payload + frame.payloadLength);
        return true;
      }
      if (result != netframe::FrameResult::kIncomplete) return false;
      // Bytes are left over and the reader is still moving, so it is fed again before waiting on
      // the socket. Without the test on took, a reader that accepts nothing would keep this loop
      // spinning.
      if (!pending_.empty() && took > 0) continue;
      const int left =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd wait{fd_, POLLIN, 0};
      // The time left is cut to whole milliseconds, so less than one millisecond counts as
      // expired.
      if (fd_ < 0 || left <= 0 || ::poll(&wait, 1, left) <= 0) return false;
      uint8_t bytes[16384];
      const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
      if (n <= 0) return false;
      pending_.insert(pending_.end(), bytes, bytes + n);
    }
  }
  // Frames until one of `type`.
  bool until(uint16_t wanted, Bytes* payload, int ms) {
    // One deadline covers all the frames read here. Frames of other types are dropped, and each
    // one overwrites payload on the way. The wait passed on is at least 1 ms, since a remainder
    // such as 0.4 ms would be cut to 0 and end the search early.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    uint16_t type = 0;
    while (Clock::now() < end)
      if (!next(&type, payload,
                std::max(1, static_cast<int>(
                                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()))))
        return false;
      else if (type == wanted)
        return true;
    return false;
  }

 private:
  int fd_ = -1;
  netframe::FrameReader reader_{netframe::kForumLimits};
  // Bytes received from the socket that the reader has not yet taken.
  Bytes pending_;
};

// The code tells the steps of a login apart: log_in sends 1 with the credentials and 3 as
// confirmation, and expects 2 and 4 in the answers. Fields not set here stay zero, and a user name
// that is too long is cut but still terminated.
forum::LoginRecord login_record(int32_t code, const std::string& user) {
  forum::LoginRecord r{};
  r.code = code;
  std::snprintf(r.userName, sizeof r.userName, "%s", user.c_str());
  std::snprintf(r.password, sizeof r.password, "pw");
  return r;
}

// The whole login of user<k>: login request and credentials on the authentication server, then
// credentials and confirmation on the game server. The game connection (null when it failed) and
// the time until the game server accepted the credentials.
std::unique_ptr<Conn> log_in(int k, uint16_t port, double* ms, std::string* failure) {
  // Started before the first connection, so the figure includes both connects and both servers'
  // answers.
  const auto start = Clock::now();
  const std::string from = client_address(k), user = "user" + std::to_string(k);
  Bytes answer;
  forum::LoginRecord accepted{};
  {
    // Lives only in this block, so the authentication connection is closed before the game server
    // is contacted.
    Conn auth(from, "127.0.0.1", port);
    forum::LoginRequest request{};
    request.six = 6;
    std::snprintf(request.gameId, sizeof request.gameId, "GH2");
    std::snprintf(request.version, sizeof request.version, "load");
    const forum::LoginRecord credentials = login_record(1, user);
    if (!auth.ok() || !auth.send(8, &request, sizeof request) || !auth.until(8, &answer, 30000)) {
      *failure = "no answer to the login request";
      return nullptr;
    }
    // The exact size is required because the answer is copied as a whole into a record below.
    if (!auth.send(0, &credentials, sizeof credentials) || !auth.until(0, &answer, 60000) ||
        answer.size() != sizeof accepted) {
      *failure = "no answer to the credentials";
      return nullptr;
    }
    std::memcpy(&accepted, answer.data(), sizeof accepted);
    if (accepted.code != 2) {
      *failure = "refused with code " + std::to_string(static_cast<int32_t>(accepted.code));
      return nullptr;
    }
  }
  // These bytes came over the network and are read as a C string next, so the end is forced.
  accepted.address[sizeof accepted.address - 1] = '\0';
  auto game = std::make_unique<Conn>(from, accepted.address, static_cast<uint16_t>(accepted.port));
  const forum::LoginRecord credentials = login_record(1, user), confirmed = login_record(3, user);
  forum::LoginRecord checked{};
  if (!game->ok() || !game->send(0, &credentials, sizeof credentials) || !game->until(0, &answer, 60000) ||
      answer.size() != sizeof checked) {
    *failure = "no answer from the game server";
    return nullptr;
  }
  std::memcpy(&checked, answer.data(), sizeof checked);
  if (checked.code != 4) {
    *failure = "game server refused with code " + std::to_string(static_cast<int32_t>(checked.code));
    return nullptr;
  }
  *ms = ms_since(start);
  if (!game->send(0, &confirmed, sizeof confirmed)) return nullptr;
  return game;
}

// The server's CPU time (s) and its resident memory now and at its peak (kB).
struct Usage {
  double cpu = 0;
  long rss = 0, peak = 0;
};
// Without a PID, or when the process can't be read, the figures stay zero, which print_usage
// recognises by the peak.
Usage usage_of(int pid) {
  Usage u;
  if (pid <= 0) return u;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The command name stands in parentheses and may itself contain spaces or parentheses, so fields
  // are counted from the last closing one.
  const size_t close = text.rfind(')');
  if (close != std::string::npos) {
    std::vector<std::string> fields;
    // Skipping the parenthesis and the space makes fields[0] the third field of the line. Fields
    // 14 and 15, user and system time in clock ticks, are therefore fields[11] and fields[12].
    size_t at = close + 2;
    while (at < text.size()) {
      const size_t space = text.find(' ', at);
      fields.push_back(text.substr(at, space - at));
      if (space == std::string::npos) break;
      at = space + 1;
    }
    if (fields.size() > 13) u.cpu = (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) u.rss = std::stol(line.substr(6));
    if (line.rfind("VmHWM:", 0) == 0) u.peak = std::stol(line.substr(6));
  }
  return u;
}

// CPU time is the difference of two readings: 1.5 s used during 3.0 s prints as 50% of one core,
// and a server busy on several cores can pass 100%.
void print_usage(const Usage& before, const Usage& after, double seconds) {
  if (after.peak == 0) return;
  std::printf("server: %.2f s CPU in %.1f s (%.0f%% of one core), memory %ld kB now, %ld kB at peak\n",
              after.cpu - before.cpu, seconds, 100 * (after.cpu - before.cpu) / seconds, after.rss, after.peak);
}

// Takes a copy so that sorting leaves the caller's order alone. The index is p times the count,
// cut to an integer and held to the last element: the median of 4 values is the third smallest,
// and 0.99 of 50 values picks index 49, the largest.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int logins(uint16_t port, int n, int pid) {
  const Usage before = usage_of(pid);
  const auto start = Clock::now();
  // -1 marks a client that never got in. Both vectors have their full size before the threads
  // start, and each thread writes only its own element, so no lock is needed.
  std::vector<double> times(n, -1);
  std::vector<std::string> failures(n);
  std::vector<std::thread> threads;
  // k is captured by value because the loop goes on changing it. The connection closes as soon as
  // its login is done, when the lambda returns.
  for (int k = 0; k < n; ++k) threads.emplace_back([&, k] { auto game = log_in(k, port, &times[k], &failures[k]); });
  for (auto& t : threads) t.join();
  const double seconds = ms_since(start) / 1000;
  std::vector<double> in;
  for (int k = 0; k < n; ++k)
    if (times[k] >= 0)
      in.push_back(times[k]);
    else
      std::printf("user%d: %s\n", k, failures[k].c_str());
  const auto within5 = std::count_if(in.begin(), in.end(), [](double ms) { return ms <= 5000; });
  std::printf("%d logins at once: %zu in (%ld within 5 s); median %.0f ms, slowest %.0f ms\n", n, in.size(),
              static_cast<long>(within5), percentile(in, 0.5),
              in.empty() ? 0.0 : *std::max_element(in.begin(), in.end()));
  print_usage(before, usage_of(pid), seconds);
  return in.size() == static_cast<size_t>(n) ? 0 : 1;
}

int chat(uint16_t port, int n, int seconds, int pid) {
  // One login after the other, so the figures are the chat's alone.
  std::vector<std::unique_ptr<Conn>> clients(n);
  for (int k = 0; k < n; ++k) {
    double ms = 0;
    std::string failure;
    clients[k] = log_in(k, port, &ms, &failure);
    if (!clients[k]) {
      std::printf("user%d: %s\n", k, failure.c_str());
      return 1;
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the entries' frames arrive
  // Read after the logins and the pause, so their CPU time is not charged to the chat.
  const Usage before = usage_of(pid);
  const auto start = Clock::now();
  // All clients share this starting point and one steady clock, so a time written by one thread
  // can be subtracted in another.
  const auto epoch = start;
  std::atomic<long> sentLines{0}, received{0};
  std::mutex lock;
  std::vector<double> latencies;
  std::vector<std::thread> threads;
  for (int k = 0; k < n; ++k)
    threads.emplace_back([&, k] {
      // One thread does both the sending and the receiving for its client, so the connection needs
      // no lock. With 4 clients the first lines go out 0, 250, 500 and 750 ms after the start.
      Conn& c = *clients[k];
      std::vector<double> mine;
      // Each client sends at its own phase within the second.
      auto due = start + std::chrono::milliseconds(1000 * k / n);
      const auto end = start + std::chrono::seconds(seconds);
      // Sending stops at the end, but reading goes on for two more seconds to collect the last
      // deliveries.
      while (Clock::now() < end + std::chrono::seconds(2)) {
        if (Clock::now() >= due && Clock::now() < end) {
          // The whole zeroed array is sent, so the text is followed by zeros up to the fixed 103
          // bytes.
          char line[103] = {};
          std::snprintf(line, sizeof line, "t %.3f", ms_since(epoch));
          if (c.send(3, line, sizeof line)) ++sentLines;
          // Advanced from the planned time, not from now, so small delays don't add up and the
          // rate stays at one line a second.
          due += std::chrono::seconds(1);
        }
        uint16_t type = 0;
        Bytes payload;
        const int wait = static_cast<int>(
            std::max<long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
        // The wait ends when the next line is due and lasts at most 100 ms, so neither sending nor
        // the end of the run is held up by a quiet connection.
        if (!c.next(&type, &payload, std::min(wait, 100)) || type != 3) continue;
        // strstr needs a terminated string, and the payload is not relied on to bring its own
        // zero.
        payload.push_back(0);
        // The line was sent as "t" and a number, so a match also needs the colon and space that
        // precede it on delivery. The send time starts 4 characters into the match.
        const char* text = std::strstr(reinterpret_cast<const char*>(payload.data()), ": t ");
        if (!text) continue;
        ++received;
        mine.push_back(ms_since(epoch) - std::atof(text + 4));
      }
      // Latencies are gathered per thread and merged once, so the lock never disturbs the
      // measurement.
      std::lock_guard hold(lock);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  for (auto& t : threads) t.join();
  const double elapsed = ms_since(start) / 1000;
  // Every line is expected back at every client, its sender included: 10 clients sending 20 lines
  // each make 200 lines and 2000 deliveries.
  const long expected = sentLines.load() * n;
  std::printf(
      "%d clients chatting %d s: %ld lines sent, %ld of %ld deliveries (%.2f%%); latency median %.2f ms, "
      "99th percentile %.2f ms, slowest %.2f ms\n",
      n, seconds, sentLines.load(), received.load(), expected,
      expected ? 100.0 * static_cast<double>(received.load()) / static_cast<double>(expected) : 0.0,
      percentile(latencies, 0.5), percentile(latencies, 0.99),
      latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
  print_usage(before, usage_of(pid), elapsed);
  return received.load() == expected ? 0 : 1;
}

int silent(uint16_t port, int n, int pid) {
  const Usage before = usage_of(pid);
  const auto start = Clock::now();
  // Holds the connections open until the function returns, so they are all still there during the
  // login.
  std::vector<std::unique_ptr<Conn>> quiet;
  int opened = 0;
  for (int k = 0; k < n; ++k) {
    // A different address from the one user0 logs in from, 127.0.1.1.
    quiet.push_back(std::make_unique<Conn>("127.0.9.1", "127.0.0.1", port));
    opened += quiet.back()->ok();
  }
  double ms = -1;
  std::string failure;
  const auto game = log_in(0, port, &ms, &failure);
  if (!game)
    std::printf("%d silent connections (%d opened), then a login: failed (%s)\n", n, opened, failure.c_str());
  else
    std::printf("%d silent connections (%d opened), then a login: in after %.0f ms\n", n, opened, ms);
  print_usage(before, usage_of(pid), ms_since(start) / 1000);
  // Passes only when the login succeeded within one second. Silent connections that failed to open
  // are reported but don't change the result.
  return game && ms <= 1000 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  // A missing argument reads as 0, which for the PID means that no server figures are taken.
  const auto arg = [&](size_t i) { return i < a.size() ? std::atoi(a[i].c_str()) : 0; };
  if (a.size() == 3 && a[0] == "accounts") {
    nfserver::Store store(a[1]);
    if (!store.open()) return 1;
    for (int k = 0; k < arg(2); ++k) store.create_account("user" + std::to_string(k), "pw");
    return 0;
  }
  if (a.size() >= 3 && a[0] == "logins") return logins(static_cast<uint16_t>(arg(1)), arg(2), arg(3));
  if (a.size() >= 4 && a[0] == "chat") return chat(static_cast<uint16_t>(arg(1)), arg(2), arg(3), arg(4));
  if (a.size() >= 3 && a[0] == "silent") return silent(static_cast<uint16_t>(arg(1)), arg(2), arg(3));
  std::fprintf(stderr,
               "usage: netforum_load accounts DATA N | logins PORT N [PID] | chat PORT N SECONDS [PID] |\n"
               "                     silent PORT N [PID]\n");
  // Distinct from 1, which the modes return for a failed run.
  return 2;
}
