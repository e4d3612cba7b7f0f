// 10,000 round trips of 64 bytes over a loopback TCP connection: through the socket layer's
// overlapped WSASend and WSARecv with waits on their events, against plain blocking send and recv
// on the host's sockets in the same run. Both talk to the same plain echo thread, so the figure is
// what the layer costs one side of a connection. The summary gives the layer's rate as a share of
// the baseline's. Target: at least 0.5.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/winsock.h"

namespace {

constexpr int kRoundTrips = 10000;
constexpr size_t kMessage = 64;

// A plain listener on 127.0.0.1 with a free port, and a thread that echoes every 64-byte message of
// the one connection it accepts until that connection ends.
class EchoPeer {
 public:
  EchoPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7F000001u);
    socklen_t length = sizeof(a);
    ::bind(listener_, reinterpret_cast<::sockaddr*>(&a), sizeof(a));
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<::sockaddr*>(&a), &length);
    address_ = a;
    thread_ = std::thread([this] { Echo(); });
  }
  ~EchoPeer() {
    thread_.join();
    ::close(listener_);
  }
  const ::sockaddr_in& address() const { return address_; }

 private:
  void Echo() {
    const int fd = ::accept(listener_, nullptr, nullptr);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    char message[kMessage];
    for (;;) {
      size_t got = 0;
      while (got < kMessage) {
        const ssize_t n = ::recv(fd, message + got, kMessage - got, 0);
        if (n <= 0) {
          ::close(fd);
          return;
        }
        got += static_cast<size_t>(n);
      }
      if (::send(fd, message, kMessage, MSG_NOSIGNAL) != static_cast<ssize_t>(kMessage)) break;
    }
    ::close(fd);
  }

  int listener_ = -1;
  ::sockaddr_in address_{};
  std::thread thread_;
};

void BM_BlockingHostSockets(benchmark::State& state) {
  EchoPeer peer;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(fd, reinterpret_cast<const ::sockaddr*>(&peer.address()), sizeof(peer.address())) < 0) {
    state.SkipWithError("no connection");
    ::close(fd);
    return;
  }
  char out[kMessage], in[kMessage];
  std::memset(out, 'm', sizeof(out));
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; ok && i < kRoundTrips; ++i) {
      ok = ::send(fd, out, kMessage, MSG_NOSIGNAL) == static_cast<ssize_t>(kMessage);
      for (size_t got = 0; ok && got < kMessage;) {
        const ssize_t n = ::recv(fd, in + got, kMessage - got, 0);
        ok = n > 0;
        got += ok ? static_cast<size_t>(n) : 0;
      }
    }
    if (!ok) {
      state.SkipWithError("connection ended");
      break;
    }
  }
  ::close(fd);
}

// The count of an overlapped operation that `result` started, after waiting for its event when it
// went on; 0 when it failed.
uint32_t count_of(plat::SOCKET s, int result, plat::WSAOVERLAPPED& ov, uint32_t bytesAtOnce) {
  if (result == 0) return bytesAtOnce;
  if (plat::WSAGetLastError() != plat::WSA_IO_PENDING) return 0;
  plat::WSAWaitForMultipleEvents(1, &ov.hEvent, false, plat::WSA_INFINITE, false);
  uint32_t bytes = 0, flags = 0;
  return plat::WSAGetOverlappedResult(s, &ov, &bytes, false, &flags) ? bytes : 0;
}

// 10,000 round trips; false when the connection failed.
bool round_trips(plat::SOCKET s, plat::WSAOVERLAPPED& sendBlock, plat::WSAOVERLAPPED& receiveBlock) {
  char out[kMessage], in[kMessage];
  std::memset(out, 'm', sizeof(out));
  for (int i = 0; i < kRoundTrips; ++i) {
    plat::WSABUF o{kMessage, out};
    uint32_t bytes = 0, flags = 0;
    const int sent = plat::WSASend(s, &o, 1, &bytes, 0, &sendBlock);
    if (count_of(s, sent, sendBlock, bytes) != kMessage) return false;
    for (size_t got = 0; got < kMessage;) {
      plat::WSABUF b{static_cast<uint32_t>(kMessage - got), in + got};
      const int received = plat::WSARecv(s, &b, 1, &bytes, &flags, &receiveBlock);
      const uint32_t n = count_of(s, received, receiveBlock, bytes);
      if (n == 0) return false;
      got += n;
    }
  }
  return true;
}

void BM_OverlappedLayerSockets(benchmark::State& state) {
  plat::WSADATA data;
  plat::WSAStartup(plat::MAKEWORD(2, 2), &data);
  {
    EchoPeer peer;
    plat::sockaddr_in to{};
    std::memcpy(&to, &peer.address(), sizeof(to));
    const plat::SOCKET s = plat::WSASocket(AF_INET, plat::SOCK_STREAM, 0, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
    if (plat::connect(s, reinterpret_cast<const plat::sockaddr*>(&to), sizeof(to)) != 0) {
      state.SkipWithError("no connection");
    } else {
      plat::WSAOVERLAPPED sendBlock{}, receiveBlock{};
      sendBlock.hEvent = plat::event_create(false, false);
      receiveBlock.hEvent = plat::event_create(false, false);
      for (auto _ : state) {
        if (!round_trips(s, sendBlock, receiveBlock)) {
          state.SkipWithError("connection failed");
          break;
        }
      }
      plat::event_destroy(sendBlock.hEvent);
      plat::event_destroy(receiveBlock.hEvent);
    }
    plat::closesocket(s);
  }
  plat::WSACleanup();
}

BENCHMARK(BM_BlockingHostSockets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlappedLayerSockets)->Unit(benchmark::kMillisecond);

// Prints the runs as the console does and the medians: milliseconds per 10,000 round trips and the
// layer's rate as a share of the baseline's.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations != 0 && !r.error_occurred)
        samples_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (!samples_.count("BM_BlockingHostSockets") || !samples_.count("BM_OverlappedLayerSockets")) return;
    const double base = gh2bench::median(samples_["BM_BlockingHostSockets"]);
    const double layer = gh2bench::median(samples_["BM_OverlappedLayerSockets"]);
    std::printf("\nMedians of the repetitions, ms per %d round trips:\n", kRoundTrips);
    std::printf("%-28s %8.1f\n%-28s %8.1f\n", "blocking host sockets", base, "overlapped layer sockets", layer);
    std::printf("layer rate / baseline rate   %8.2f (target: >= 0.5)\n", base / layer);
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
