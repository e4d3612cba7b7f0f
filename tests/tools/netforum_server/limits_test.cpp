// Connections that send nothing: one address holds only a few places of the server, those that do
// not log in go after the login time, and a logged-in one that stays silent after the idle time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "server_fixture.h"

namespace nftest {
namespace {

class ServerLimits : public ServerTest {
 protected:
  ServerLimits() {
    // The test's threads move the fake clock while they wait: times no test run comes near.
    options.loginTimeoutMs = 10 * 60 * 1000;
    options.idleTimeoutMs = 60 * 60 * 1000;
    start_server();
  }
  ~ServerLimits() override {
    for (int fd : silent) ::close(fd);
  }

  // A connection from `from` to the authentication server that never sends a byte.
  void connect_silent(const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    ASSERT_EQ(inet_pton(AF_INET, from.c_str(), &at.sin_addr), 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    at.sin_port = htons(options.authPort);
    ASSERT_EQ(inet_pton(AF_INET, address(1).c_str(), &at.sin_addr), 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  }
  // How many of the silent connections the server has closed.
  int closed_count() const {
    return static_cast<int>(std::count_if(silent.begin(), silent.end(), [](int fd) {
      char byte = 0;
      const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
      return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }));
  }

  std::vector<int> silent;
};

TEST_F(ServerLimits, SilentConnectionsCannotLockOthersOut) {
  const int kept = options.unauthenticatedPerAddress;
  for (int i = 0; i < nfserver::kMaxConnections; ++i) connect_silent(address(9));
  // Of one address only a few wait for their login; the others are closed at once.
  EXPECT_TRUE(wait_for([&] { return closed_count() == nfserver::kMaxConnections - kept; })) << closed_count();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  client(0).currentRoom.store(0);
  sync(0);
  // Those that waited go once the login time has passed without a frame; the player stays.
  clock.AdvanceMs(options.loginTimeoutMs);
  EXPECT_TRUE(wait_for([&] { return closed_count() == nfserver::kMaxConnections; })) << closed_count();
  sync(0);
  EXPECT_FALSE(client(0).state.load() & NF_FAILED);
  // A logged-in player who sends nothing for the idle time goes as well.
  clock.AdvanceMs(options.idleTimeoutMs);
  EXPECT_TRUE(wait_for([&] { return (client(0).state.load() & NF_FAILED) != 0; }));
}

}  // namespace
}  // namespace nftest
