/*
 * Checks named shared memory within one process and between two. A block is made or opened by
 * name, reached through shm_data and released with shm_close; the name lives until the creating
 * handle is closed. The last error after a successful create tells a new block from an existing
 * one. The names carry the process id, and the second process is a child program started with the
 * name as an argument.
 */
#include "platform/sys/shm.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sys/last_error.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "support/beside_program.h"
#include "support/testsupport.h"

namespace {

// A name of this test process's own, so parallel test runs do not meet.
std::string unique_name(const char* base) { return std::string(base) + "_" + std::to_string(getpid()); }

// Gives an empty string when the file is missing, so the content check fails.
std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SharedMemoryTest, CreateOpenAndClose) {
  const std::string name = unique_name("gh2test_shm");
  plat::SharedMemory* a = plat::shm_create(name, 1024);
  ASSERT_NE(a, nullptr);
  // Success has to be set explicitly, since callers read the last error even after a create that
  // worked.
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);
  EXPECT_EQ(plat::shm_size(a), 1024u);
  auto* pa = static_cast<char*>(plat::shm_data(a));
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(plat::shm_data(a), pa);
  // A new block is zero-filled up to its last byte.
  EXPECT_EQ(pa[1023], 0);
  std::strcpy(pa, "Aktualisierung");

  // A second handle sees the same bytes; creating it again opens the existing object.
  plat::SharedMemory* b = plat::shm_open_existing(name);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(plat::shm_size(b), 1024u);
  EXPECT_STREQ(static_cast<char*>(plat::shm_data(b)), "Aktualisierung");
  plat::SharedMemory* c = plat::shm_create(name, 1024);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
  static_cast<char*>(plat::shm_data(c))[0] = 'a';
  // Both handles reach the same memory, so the change made through c shows in the first view.
  EXPECT_EQ(pa[0], 'a');
  plat::shm_close(c);  // not the creator: the name stays
  plat::SharedMemory* d = plat::shm_open_existing(name);
  EXPECT_NE(d, nullptr);
  plat::shm_close(d);
  plat::shm_close(b);

  plat::shm_close(a);  // the creator removes the name
  // Closing c left the name alone; closing a, the handle that made the block, takes it away, so
  // the order of these closes matters.
  EXPECT_EQ(plat::shm_open_existing(name), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
}

TEST(SharedMemoryTest, BadNamesAndSizes) {
  // A name must not be empty or contain a slash, whether creating or opening.
  for (const char* bad : {"", "a/b", "/lead"}) {
    EXPECT_EQ(plat::shm_create(bad, 16), nullptr) << bad;
    EXPECT_EQ(plat::shm_open_existing(bad), nullptr) << bad;
  }
  EXPECT_EQ(plat::shm_create(unique_name("gh2test_zero"), 0), nullptr);
  EXPECT_EQ(plat::shm_open_existing(unique_name("gh2test_none")), nullptr);
}

class SharedMemoryProcessTest : public gh2test::PlatformTest {
 protected:
  int run_child(const std::string& args) {
    plat::Process* p = plat::process_start("\"" + gh2test::beside_program(SYS_CHILD_PATH).string() + "\" " + args);
    // A failed start gives -1, which matches neither of the codes the test expects, 0 and 3.
    if (!p) return -1;
    EXPECT_EQ(plat::process_wait(p, plat::INFINITE), plat::WAIT_OBJECT_0);
    const int code = plat::process_exit_code(p);
    plat::process_close(p);
    return code;
  }
};

TEST_F(SharedMemoryProcessTest, AnotherProcessReadsWhatThisOneWrote) {
  const std::string name = unique_name("gh2test_xfer");
  // This handle stays open across both child runs, because the child finds the block by name.
  plat::SharedMemory* shm = plat::shm_create(name, 1024);
  ASSERT_NE(shm, nullptr);
  std::strcpy(static_cast<char*>(plat::shm_data(shm)), "c:\\Spiele\\gh2.zip");
  const auto out = home.path() / "read.txt";
  ASSERT_EQ(run_child("shmread " + name + " \"" + out.string() + "\""), 0);
  EXPECT_EQ(read_all(out), "c:\\Spiele\\gh2.zip");

  ASSERT_EQ(run_child("shmwrite " + name + " \"vom Kind\""), 0);
  // Read through the mapping made before the child ran; nothing is reopened.
  EXPECT_STREQ(static_cast<char*>(plat::shm_data(shm)), "vom Kind");
  plat::shm_close(shm);

  // The child's code 3 reports that the name could not be opened. The output file from the first
  // run still exists, so only the code is checked.
  EXPECT_EQ(run_child("shmread " + name + " \"" + out.string() + "\""), 3);  // gone with its creator
}

}  // namespace
