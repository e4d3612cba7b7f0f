#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net_fixture.h"
#include "platform/net/winsock.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"

namespace {

using namespace plat;

class ChildProcess : public nettest::NetTest {};

TEST_F(ChildProcess, HoldsNoCopyOfTheParentsListener) {
  const SOCKET first = listener(2, nettest::kHostPort);
  ASSERT_NE(first, INVALID_SOCKET);
  const std::filesystem::path gate = home.path() / "gate";
  Process* child = process_start("\"" SYS_CHILD_PATH "\" waitfile \"" + gate.string() + "\"");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(closesocket(first), 0);
  // Were the listener inherited, the child would still listen on the port.
  const SOCKET again = listener(2, nettest::kHostPort);
  EXPECT_NE(again, INVALID_SOCKET);
  std::ofstream(gate) << "go";
  EXPECT_EQ(process_wait(child, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(process_exit_code(child), 0);
  process_close(child);
}

}  // namespace
