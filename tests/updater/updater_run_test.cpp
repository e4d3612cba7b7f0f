// The updater run as a program: a record in shared memory, a game folder under drive c: and a
// stand-in game that writes a marker file when it is started.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/sys/shm.h"
#include "updater_fixture.h"

namespace {

using namespace updtest;

// A stand-in game: writes `word` into "marker.txt" beside itself.
std::string game_script(const std::string& word) {
  // The word goes into marker.tmp and is then renamed, so a test that sees marker.txt never reads
  // it half written. The script changes to its own folder first, which makes the marker's place
  // independent of the working folder; echo adds the newline that the tests compare.
  return "#!/bin/sh\ncd \"$(dirname \"$0\")\" && echo " + word + " > marker.tmp && mv marker.tmp marker.txt\n";
}

// Each test has its own drive c: and its own shared memory name, under which the child finds the
// record. The fixture holds one record at a time: a test that needs several closes the old one and
// sets `shm` to null before make_record, or the earlier handle would be lost.
class UpdaterRun : public ::testing::Test {
 protected:
  void SetUp() override {
    game = home.drive_c() / "Game";
    fs::create_directories(game);
    write_text(game / "gh2", game_script("started"), fs::perms(0755));
  }
  void TearDown() override {
    // Null when the test made no record or has closed it itself.
    if (shm) plat::shm_close(shm);
  }

  // Creates the record as the game does: Init 0, paths into the game folder "c:\Game".
  void make_record(int32_t type, int32_t useZip, const std::string& program, const std::string& updateFile) {
    shm = plat::shm_create(shmName, kUpdateInfoSize);
    ASSERT_NE(shm, nullptr);
    // Zeroing the record gives Init its starting value 0, which init_word() later compares with
    // what the updater left.
    UpdateInfo rec{};
    rec.Type = type;
    rec.UseZip = useZip;
    update_info_set_text(rec.EP, program);
    update_info_set_text(rec.PP, "c:\\Game");
    update_info_set_text(rec.UFP, updateFile);
    update_info_write(plat::shm_data(shm), rec);
  }
  // Reads the shared memory itself, so it shows what the child wrote. It needs a record made
  // before.
  int32_t init_word() const { return update_info_init(plat::shm_data(shm)); }
  RunResult run(const std::vector<std::string>& args = {}) { return run_updater(args, game, shmName); }

  gh2test::TempHome home;
  fs::path game;
  std::string shmName = unique_shm_name();
  plat::SharedMemory* shm = nullptr;
};

TEST_F(UpdaterRun, ArchiveInstallsWithBackupsAndTimesThenStartsGame) {
  write_text(game / "a" / "b.txt", "old b");
  write_text(game / "c.txt", "old c");
  write_text(game / "zlib.dll", "old zlib");
  write_text(game / "zlib.neu", "new zlib");
  // "a/" is a folder entry without data; the files cover one in a subfolder and one at the top,
  // and both have an older version to back up.
  make_zip(game / "gh2.zip", {{"a/", ""}, {"a/b.txt", "new b"}, {"c.txt", "new c"}});
  make_record(1, 1, "c:\\Game\\gh2", "c:\\Game\\gh2.zip");

  RunResult r = run();
  // Runs that come to starting the game end with 1, also the ones below whose unpacking failed; 0
  // is the code of runs that end before that.
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(init_word(), 1);
  EXPECT_EQ(read_text(game / "a" / "b.txt"), "new b");
  EXPECT_EQ(read_text(game / "c.txt"), "new c");
  EXPECT_EQ(mtime_of(game / "a" / "b.txt"), entry_time_utc());
  EXPECT_EQ(mtime_of(game / "c.txt"), entry_time_utc());
  EXPECT_EQ(read_text(game / "Backup" / "a" / "b.txt"), "old b");
  EXPECT_EQ(read_text(game / "Backup" / "c.txt"), "old c");
  EXPECT_EQ(read_text(game / "zlib.dll"), "new zlib");
  EXPECT_FALSE(fs::exists(game / "zlib.neu"));
  EXPECT_NE(r.out.find("Entpacke Dateien:\nUF:c:\\Game\\gh2.zip\nZP:c:\\Game\n"), std::string::npos);
  EXPECT_NE(r.out.find("Update fertig. Starte Programm\nc:\\Game\\gh2"), std::string::npos);
  // The game is a process of its own and may write its marker after the updater has ended, so the
  // test waits instead of checking at once.
  ASSERT_TRUE(wait_for_file(game / "marker.txt"));
  EXPECT_EQ(read_text(game / "marker.txt"), "started\n");
}

// An archive with a name that would leave the game folder is refused whole at its first such name:
// nothing is written, one message names the entry, and the run pauses no longer for many such names
// than for one.
TEST_F(UpdaterRun, ArchiveWithAnUnsafeNameIsRefusedBeforeAnythingIsWritten) {
  // The process id keeps the absolute path apart from that of another test process, whose file
  // would upset the check that nothing was written there.
  const std::string outside = "/tmp/gh2_updtest_evil_" + std::to_string(getpid());
  std::vector<ZipEntry> many{{"d.txt", "new d"}};
  for (int i = 0; i < 300; ++i) many.push_back({"../evil" + std::to_string(i) + ".txt", "evil"});
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* shown;
  };
  // The offending name comes first, last and in large number. With it last, d.txt and e.txt
  // precede it and must still not be written, so the names have to be checked before the unpacking
  // begins. The second case has no fixed text, because its name contains the process id.
  const Case cases[] = {
      {"parent folder first", {{"../evil.txt", "evil"}, {"d.txt", "new d"}, {"e.txt", "new e"}}, "..\\evil.txt"},
      {"absolute path last", {{"d.txt", "new d"}, {"e.txt", "new e"}, {outside, "evil"}}, nullptr},
      {"300 unsafe names", many, "..\\evil0.txt"},
  };
  long pausedForOne = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so a change made by one run cannot carry over into the next.
    write_text(game / "d.txt", "old d");
    make_zip(game / "gh2.zip", c.entries);
    make_record(1, 1, "c:\\Game\\gh2", "c:\\Game\\gh2.zip");
    RunResult r = run();
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(read_text(game / "d.txt"), "old d");
    EXPECT_FALSE(fs::exists(game / "e.txt"));
    EXPECT_FALSE(fs::exists(game / "Backup"));
    // The places where the names would lead: "../evil.txt" from c:\Game to the root of the drive,
    // the absolute path to /tmp, or to a "tmp" folder in the game if its leading slash were merely
    // dropped.
    EXPECT_FALSE(fs::exists(home.drive_c() / "evil.txt"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(game / "tmp"));
    // The message shows the name with backslashes, so the expected text is spelled that way
    // although the entry has slashes.
    const std::string shown = c.shown ? c.shown : "\\tmp\\gh2_updtest_evil_" + std::to_string(getpid());
    EXPECT_EQ(count_of(r.out, "Fehler beim Entpacken der Daten bei Datei:\n" + shown + "\n"), 1) << r.out;
    // The first count ties the message to the expected entry, this one rules out a further message
    // for another entry.
    EXPECT_EQ(count_of(r.out, "Fehler beim Entpacken"), 1);
    // The first case, with one such name, sets the measure; the case with 300 must pause for
    // exactly the same time.
    if (pausedForOne < 0) pausedForOne = r.pausedMs;
    EXPECT_EQ(r.pausedMs, pausedForOne);
    ASSERT_TRUE(wait_for_file(game / "marker.txt"));
    // A marker left here would satisfy the next case's wait before its own game had started.
    fs::remove(game / "marker.txt");
    // Closed here because the next case creates a record under the same name.
    plat::shm_close(shm);
    shm = nullptr;
  }
}

TEST_F(UpdaterRun, DamagedEntryLeavesItsFileAloneAndTheOthersInstall) {
  write_text(game / "d.txt", "old d");
  // The third field stores the entry uncompressed, so its text stands in the archive as it is and
  // can be damaged in place. The damaged entry comes first, which shows that the run goes on to
  // e.txt after the failure.
  make_zip(game / "gh2.zip", {{"d.txt", "DAMAGED-ENTRY-DATA", true}, {"e.txt", "new e"}});
  damage_file(game / "gh2.zip", "DAMAGED-ENTRY-DATA");
  make_record(1, 1, "c:\\Game\\gh2", "c:\\Game\\gh2.zip");

  RunResult r = run();
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(read_text(game / "d.txt"), "old d");
  EXPECT_EQ(read_text(game / "e.txt"), "new e");
  EXPECT_EQ(count_of(r.out, "Datei konnte nicht entpackt werden:\nd.txt"), 1) << r.out;
  // No half-written file is left beside its target.
  for (const auto& e : fs::directory_iterator(game)) EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
  EXPECT_TRUE(wait_for_file(game / "marker.txt"));
}

// An archive that cannot be read shows the one message that says so (not the message about the
// old file, twenty times), and the game starts anyway.
TEST_F(UpdaterRun, UnreadableArchiveShowsOneMessageThenGameStartsAnyway) {
  make_zip(game / "good.zip", {{"c.txt", std::string(4000, 'c')}, {"d.txt", "new d"}});
  const std::string good = read_text(game / "good.zip");
  write_text(game / "garbage.zip", std::string(3000, 'x'));
  // A zip archive keeps its directory at the end, so the first half has lost it although its
  // beginning is intact.
  write_text(game / "cut.zip", good.substr(0, good.size() / 2));
  for (const char* name : {"missing.zip", "garbage.zip", "cut.zip"}) {
    SCOPED_TRACE(name);
    make_record(1, 1, "c:\\Game\\gh2", std::string("c:\\Game\\") + name);
    RunResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(count_of(r.out, std::string("Fehler beim Entpacken der Daten bei Datei:\nc:\\Game\\") + name), 1)
        << r.out;
    // This word belongs to the message about the old file, which must not appear at all.
    EXPECT_EQ(r.out.find("Ursprungsdatei"), std::string::npos);
    EXPECT_FALSE(fs::exists(game / "c.txt"));
    ASSERT_TRUE(wait_for_file(game / "marker.txt"));
    fs::remove(game / "marker.txt");
    plat::shm_close(shm);
    shm = nullptr;
  }
}

TEST_F(UpdaterRun, SingleFileReplacesProgramAndKeepsBackup) {
  write_text(game / "gh2.exe", game_script("old"), fs::perms(0755));
  // The update file is written without execute permission, so the installed program cannot have
  // got it from there.
  write_text(game / "gh2.upd", game_script("new"), fs::perms(0644));
  make_record(1, 0, "c:\\Game\\gh2.exe", "c:\\Game\\gh2.upd");

  RunResult r = run();
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(read_text(game / "gh2.bak"), game_script("old"));
  EXPECT_EQ(read_text(game / "gh2.exe"), game_script("new"));
  // The backup takes the program's name with the extension exchanged: gh2.exe becomes gh2.bak.
  EXPECT_NE(r.out.find("Kopiere Orginaldatei von:\nc:\\Game\\gh2.exe\nnach\nc:\\Game\\gh2.bak"), std::string::npos);
  // The replaced program is still executable: the new one is the game that was started.
  ASSERT_TRUE(wait_for_file(game / "marker.txt"));
  EXPECT_EQ(read_text(game / "marker.txt"), "new\n");
}

// Runs that end before anything is installed: exit code 0, no game, the reason shown.
TEST_F(UpdaterRun, MissingOrWrongRecordEndsWithoutStartingGame) {
  struct Case {
    const char* what;
    bool makeRecord;
    int32_t type;
    std::vector<std::string> args;
    const char* text;
  };
  // Only the exact word "1" asks for a test run; "1 " with a space is treated as a normal start
  // and fails for want of a record. \303\266 is the UTF-8 form of the o umlaut, the encoding
  // expected on standard output.
  const Case cases[] = {
      {"no record", false, 0, {}, "Konnte Shared-Memory Datei nicht \303\266ffnen"},
      {"wrong type", true, 2, {}, "Falsche Updateinformationen.... beende Programm"},
      {"\"1 \" is no test run", false, 0, {"1 "}, "Konnte Shared-Memory Datei nicht \303\266ffnen"},
  };
  make_zip(game / "gh2.zip", {{"c.txt", "new c"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.makeRecord) make_record(c.type, 1, "c:\\Game\\gh2", "c:\\Game\\gh2.zip");
    RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(game / "c.txt"));
    // c:\Temp is where a test run unpacks, so its absence shows that none took place.
    EXPECT_FALSE(fs::exists(home.drive_c() / "Temp"));
    if (shm) {
      // Only the case with the wrong type has a record. Its Init must still be 0, whereas a
      // completed update leaves 1.
      EXPECT_EQ(init_word(), 0);
      plat::shm_close(shm);
      shm = nullptr;
    }
  }
  EXPECT_FALSE(fs::exists(game / "marker.txt"));
}

// No record is made: the word "1" alone makes the updater take c:\Updpak.zip and unpack it into
// c:\Temp, with the folders of the entries kept.
TEST_F(UpdaterRun, TestRunUnpacksFixedArchiveIntoTempFolder) {
  make_zip(home.drive_c() / "Updpak.zip", {{"x/y.txt", "test run"}});
  RunResult r = run({"1"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(read_text(home.drive_c() / "Temp" / "x" / "y.txt"), "test run");
}

}  // namespace
