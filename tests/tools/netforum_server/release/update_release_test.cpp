// A program update the whole way, on loopback: the release key that `gh2-netforum keygen` made while
// this program was built (and that it was built with, as the game is); `gh2-netforum sign` and
// `gh2-netforum serve` run as programs; the game's lobby client logs in, is offered the update, takes
// it and checks it with the key it was built with; the game's hand-over starts the updater, which
// backs up, unpacks and starts the new program. An update signed with another key, changed in one
// byte or without its signature is refused on the way and nothing is written.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/startup_globals.h"
#include "core/update_handover.h"
#include "forum_server.h"
#include "net/netforum_actions.h"
#include "platform/sys/clock.h"
#include "platform/testing/dialog_recorder.h"
#include "server_fixture.h"
#include "support/beside_program.h"
#include "updater_fixture.h"

extern char** environ;

namespace nftest {
namespace {

namespace fs = std::filesystem;

constexpr char kRefused[] = "Das Update ist unvollst\xE4ndig oder nicht echt\nund wurde verworfen.";

// A stand-in game program: writes `word` into "marker.txt" beside itself.
std::string game_script(const std::string& word) {
  return "#!/bin/sh\ncd \"$(dirname \"$0\")\" && echo " + word + " > marker.tmp && mv marker.tmp marker.txt\n";
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs gh2-netforum with `words` and waits for it; its exit code, its output in `out`.
int netforum(const std::vector<std::string>& words, const fs::path& log, std::string* out = nullptr) {
  std::string command = "\"" + gh2test::beside_program(NETFORUM_PATH).string() + "\"";
  for (const std::string& w : words) command += " \"" + w + "\"";
  command += " > \"" + log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  if (out) *out = read_all(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path gameFolder;

class UpdateRelease : public ServerTest {
 protected:
  UpdateRelease() {
    // The key this program was built with, as the game's lobby client has it.
    forumCalls.updateKey = releaseUpdateKey;
    gameFolder = home.drive_c() / "Game";
    forumCalls.programDir = [] { return gameFolder.string(); };
    forumCalls.programPath = [] { return (gameFolder / "gh2.exe").string(); };
    updtest::write_text(gameFolder / "gh2.exe", game_script("alt"), fs::perms(0755));
    updtest::write_text(gameFolder / "liesmich.txt", "alte Fassung");
    // The updater beside the game, as the hand-over expects it; the tests' copy of it, on the
    // shared memory name of this test.
    updtest::write_text(gameFolder / "updater.exe",
                        "#!/bin/sh\nexec \"" + gh2test::beside_program(UPDATER_PATH).string() + "\" \"" + shmName +
                            "\" \"$@\" > \"" + (home.path() / "updater.log").string() + "\" 2>&1\n",
                        fs::perms(0755));
    // The new program and the archive that brings it.
    updtest::write_text(home.path() / "neu" / "gh2.exe", newProgram);
    updtest::make_zip(home.path() / "update.zip", {{"gh2.exe", newProgram},
                                                   {"liesmich.txt", "neue Fassung"},
                                                   {"daten/", ""},
                                                   {"daten/karte.txt", "eine neue Karte"}});
  }
  ~UpdateRelease() override { stop(); }

  // The data folder as keygen left it during the build, with the update signed into it.
  void sign_into(const fs::path& folder, const fs::path& keyFolder) {
    fs::remove_all(folder);
    fs::copy(keyFolder, folder, fs::copy_options::recursive);
    std::string out;
    ASSERT_EQ(netforum({"sign", folder.string(), (home.path() / "update.zip").string(),
                        (home.path() / "neu" / "gh2.exe").string(), "--kind", "2"},
                       home.path() / "sign.log", &out),
              0)
        << out;
  }

  // Starts `gh2-netforum serve` on the data folder and waits until it takes connections.
  void serve() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (home.path() / "server.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = gh2test::beside_program(NETFORUM_PATH).string(), verb = "serve", folder = data.string(),
                bind = "--bind", at = address(1);
    std::vector<char*> argv{program.data(), verb.data(), folder.data(), bind.data(), at.data(), nullptr};
    ASSERT_EQ(posix_spawn(&server, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts()) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << read_all(log);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool accepts() const {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(nfserver::kAuthPort);
    ::inet_pton(AF_INET, address(1).c_str(), &to.sin_addr);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(s);
    return connected;
  }
  void stop() {
    netForumClient.Disconnect();
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    server = 0;
  }

  // Makes the account on the served folder: the client's program differs from the update's, so the
  // update is offered; then takes it as the game's menu "I_GETUPDATE" does.
  void log_in_and_take_the_update() {
    ASSERT_EQ(login(0, "Anna", "eins", 0), 0);
    EXPECT_EQ(take_status(), -10);
    ASSERT_FALSE(menus().empty());
    EXPECT_EQ(menus().back(), "I_GETUPDATE");
    EnterIGetUpdate();
  }

  const std::string newProgram = game_script("neu");
  const std::string shmName = updtest::unique_shm_name();
  pid_t server = 0;
};

TEST_F(UpdateRelease, AnUpdateSignedWithTheBuiltInKeyIsDownloadedBackedUpUnpackedAndTheNewProgramStarted) {
  // The program holds the key that keygen wrote.
  ASSERT_NE(releaseUpdateKey, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(releaseUpdateKey), 32),
            read_all(gh2test::beside_program(RELEASE_FORUM_DIR) / "update" / "release.pub"));

  sign_into(data, gh2test::beside_program(RELEASE_FORUM_DIR));
  serve();
  log_in_and_take_the_update();
  ASSERT_TRUE(wait_for([] { return updateKind.load() != 0; })) << read_all(home.path() / "server.log");
  EXPECT_EQ(updateKind.load(), 2);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(read_all(gameFolder / "gh2.zip"), read_all(home.path() / "update.zip"));
  stop();

  // The game ends and hands the update over, from its own folder, on the real clock (the updater
  // takes over in its own time).
  plat::set_clock(nullptr);
  const fs::path before = fs::current_path();
  fs::current_path(gameFolder);
  hand_over_update(updateKind.load(), gameFolder.string(), shmName.c_str());
  fs::current_path(before);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());

  ASSERT_TRUE(updtest::wait_for_file(gameFolder / "marker.txt")) << read_all(home.path() / "updater.log");
  EXPECT_EQ(read_all(gameFolder / "marker.txt"), "neu\n");
  EXPECT_EQ(read_all(gameFolder / "gh2.exe"), newProgram);
  EXPECT_EQ(read_all(gameFolder / "liesmich.txt"), "neue Fassung");
  EXPECT_EQ(read_all(gameFolder / "daten" / "karte.txt"), "eine neue Karte");
  EXPECT_EQ(read_all(gameFolder / "Backup" / "gh2.exe"), game_script("alt"));
  EXPECT_EQ(read_all(gameFolder / "Backup" / "liesmich.txt"), "alte Fassung");
  // The updater's last words, once it has ended.
  const fs::path log = home.path() / "updater.log";
  ASSERT_TRUE(wait_for([&] { return read_all(log).find("\npaused ") != std::string::npos; })) << read_all(log);
  EXPECT_NE(read_all(log).find("Update fertig. Starte Programm\nc:/Game/gh2.exe"), std::string::npos) << read_all(log);
}

TEST_F(UpdateRelease, AnUpdateOfAnotherKeyChangedInOneByteOrWithoutItsSignatureIsRefusedAndNothingWritten) {
  // Another release key, made the same way.
  const fs::path otherKey = home.path() / "andere";
  ASSERT_EQ(netforum({"keygen", otherKey.string()}, home.path() / "keygen.log"), 0);
  const fs::path image = data / "update" / "update.bin";
  struct Case {
    const char* what;
    bool otherKey;
    void (*damage)(const fs::path& image);
  } cases[] = {
      {"signed with another key", true, [](const fs::path&) {}},
      {"one byte of the archive changed", false,
       [](const fs::path& image) {
         std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
         f.seekg(40);
         const char c = static_cast<char>(f.get() ^ 0x01);
         f.seekp(40);
         f.put(c);
       }},
      {"no signature", false, [](const fs::path& image) { fs::resize_file(image, fs::file_size(image) - 64); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sign_into(data, c.otherKey ? otherKey : gh2test::beside_program(RELEASE_FORUM_DIR));
    c.damage(image);
    const size_t shown = messages().size();
    serve();
    log_in_and_take_the_update();
    ASSERT_TRUE(wait_for([&] { return messages().size() > shown; })) << read_all(home.path() / "server.log");
    EXPECT_EQ(messages().back(), kRefused);
    EXPECT_EQ(updateKind.load(), 0);
    EXPECT_FALSE(fs::exists(gameFolder / "gh2.zip"));
    EXPECT_EQ(read_all(gameFolder / "gh2.exe"), game_script("alt"));
    EXPECT_EQ(read_all(gameFolder / "liesmich.txt"), "alte Fassung");
    stop();
  }
}

}  // namespace
}  // namespace nftest
