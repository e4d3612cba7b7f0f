#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net_fixture.h"
#include "platform/net/winsock.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "support/beside_program.h"

namespace child_test {

namespace {

using namespace plat;

class ChildProcess : public nettest::NetTest {
 protected:
  // A listener on 127.a.b.2 at the host's port, or INVALID_SOCKET with the error in *error.
  static SOCKET try_listen(int* error) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = nettest::address(2, nettest::kHostPort);
    if (bind(s, nettest::as_sockaddr(a), sizeof(a)) == 0 && listen(s, SOMAXCONN) == 0) return s;
    *error = WSAGetLastError();
    closesocket(s);
    return INVALID_SOCKET;
  }
};

TEST_F(ChildProcess, HoldsNoCopyOfTheParentsListener) {
  const SOCKET first = listener(2, nettest::kHostPort);
  ASSERT_NE(first, INVALID_SOCKET);
  const std::filesystem::path gate = home.path() / "gate";
  Process* child =
      process_start("\"" + gh2test::beside_program(SYS_CHILD_PATH).string() + "\" waitfile \"" + gate.string() + "\"");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(closesocket(first), 0);
  // Were the listener inherited, the child would hold the port until it ends. Until the child runs
  // its program it may still share the parent's descriptors for a moment, so the bind is tried for
  // a while.
  SOCKET again = INVALID_SOCKET;
  int error = 0;
  for (int i = 0; i < 100 && again == INVALID_SOCKET; ++i) {
    again = try_listen(&error);
    if (again == INVALID_SOCKET) Sleep(20);
  }
  EXPECT_NE(again, INVALID_SOCKET) << error;
  std::ofstream(gate) << "go";
  EXPECT_EQ(process_wait(child, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(process_exit_code(child), 0);
  process_close(child);
}

}  // namespace
}  // namespace child_test
