/*
 * Runs one update from start to finish. updater_main takes the record from shared memory, or fills
 * a fixed one for the test run, marks it as taken over and lets UseZip choose between unpacking an
 * archive and replacing one file. Both routes report through the status window and return nothing,
 * so the renewal of "zlib.dll" and the program start follow whatever their outcome. The pauses
 * keep each message readable before the next one replaces it.
 */
#include <cstdio>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/shm.h"
#include "updater/file_install.h"
#include "updater/status_window.h"
#include "updater/unzip_update.h"
#include "updater/update_info.h"
#include "updater/updater.h"

namespace {

// Tries after the first failed one, so up to 11 attempts in all.
constexpr int kCopyTries = 10;

bool is_sep(char c) { return c == '\\' || c == '/'; }

// The program's name with its extension replaced by ".bak" (added when the file name has none; a
// "." in a folder name is not an extension).
std::string backup_name(const std::string& program) {
  // In "C:\game.v2\gh2" the last dot (7) lies before the last separator (10), so ".bak" is added;
  // "C:\Game\gh2.exe" becomes "C:\Game\gh2.bak".
  size_t dot = program.rfind('.');
  size_t sep = program.find_last_of("\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return program + ".bak";
  return program.substr(0, dot) + ".bak";
}

void install_archive(const std::string& archive, const std::string& folder) {
  show_status_f("Entpacke Dateien:\nUF:%s\nZP:%s\n", archive.c_str(), folder.c_str());
  std::string backup = folder;
  // "C:\Temp" gives "C:\Temp\Backup", while a root such as "C:\" keeps its single separator.
  if (backup.empty() || !is_sep(backup.back())) backup += '\\';
  backup += "Backup";

  // One run: an archive that cannot be read or is refused stays so when read again, so the one
  // message that says so is shown instead of repeated tries.
  UnzipRun run;
  if (unzip_update(archive, nullptr, folder, true, backup, run) != 0) {
    // Without a recorded entry name, the message names the archive itself.
    const std::string& where = run.failedName.empty() ? archive : run.failedName;
    show_status_f("Fehler beim Entpacken der Daten bei Datei:\n%s", where.c_str());
    plat::Sleep(2000);
  }
}

// Every return of updater_main after the window's creation goes through here, so the window is
// destroyed on each path.
int finish(int result) {
  status_window_destroy();
  return result;
}

}  // namespace

void install_single_file(const std::string& program, const std::string& updateFile) {
  const std::string backup = backup_name(program);
  show_status_f("Kopiere Orginaldatei von:\n%s\nnach\n%s", program.c_str(), backup.c_str());
  if (!plat::copy_file(program, backup, false)) {
    show_status_f("Fehlgeschlagen: %d", static_cast<int>(plat::GetLastError()));
  }
  plat::Sleep(1000);

  show_status_f("Kopiere neue Datei von:\n%s\nnach\n%s", updateFile.c_str(), program.c_str());
  plat::Sleep(1000);
  if (!replace_file_with_copy(updateFile, program)) {
    // Read at once, because the calls that show the status may change the last error.
    uint32_t lastError = plat::GetLastError();
    // A program that still holds its file gets about ten seconds to close, one second after each
    // failed try; `left` is also the number shown.
    for (int left = kCopyTries; left >= 1; --left) {
      show_status_f("Konnte Ursprungsdatei nicht \374berschreiben. Versuche es noch %d mal\nLastError:%d", left,
                    static_cast<int>(lastError));
      if (replace_file_with_copy(updateFile, program)) {
        show_status("Kopieren gelungen");
        plat::Sleep(1000);
        break;
      }
      lastError = plat::GetLastError();
      plat::Sleep(1000);
    }
  }
  plat::Sleep(1000);
}

void renew_zlib() {
  if (!plat::file_exists("zlib.neu")) return;
  // The programs use the system's zlib, so nothing holds "zlib.dll" open here.
  if (!plat::rename_replace("zlib.neu", "zlib.dll")) {
    char text[128];
    std::snprintf(text, sizeof text, "Kopieren von ZLIB.NEU fehlgeschlagen. Fehler:%d",
                  static_cast<int>(plat::GetLastError()));
    plat::MessageBox(text, "Fehler", plat::MB_OK);
  }
}

// Quotes are not restored, which is enough for the one comparison made with the result: the single
// argument 1 gives "1", no arguments give an empty text.
std::string updater_command_line(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return commandLine;
}

int updater_main(std::string_view commandLine, std::string_view shmName) {
  status_window_create();

  // Zeroed, so the fields that the test run does not set are empty texts and zeros.
  UpdateInfo record{};
  plat::SharedMemory* shm = nullptr;
  void* view = nullptr;
  const bool testRun = commandLine == "1";
  if (testRun) {
    record.Type = 1;
    record.UseZip = 1;
    update_info_set_text(record.UFP, "C:\\Updpak.zip");
    update_info_set_text(record.PP, "C:\\Temp");
  } else {
    shm = plat::shm_open_existing(shmName);
    if (!shm) {
      show_status("Konnte Shared-Memory Datei nicht \366ffnen");
      plat::Sleep(2000);
      return finish(0);
    }
    view = plat::shm_data(shm);
    // The size is checked first, since update_info_read copies the full 1024 bytes and would run
    // past the end of a smaller block.
    if (!view || plat::shm_size(shm) < sizeof(UpdateInfo)) {
      show_status("Konnte Shared-Memory nicht \366ffnen");
      plat::shm_close(shm);
      plat::Sleep(2000);
      return finish(0);
    }
    update_info_read(view, record);
  }

  // Checked before Init is set, so a record of another version is left unmarked.
  if (record.Type != 1) {
    if (shm) plat::shm_close(shm);
    show_status("Falsche Updateinformationen.... beende Programm");
    plat::Sleep(200);
    return finish(0);
  }

  // Set only after the record has been copied; from here on the local copy alone is used.
  if (view) update_info_set_init(view, 1);
  // The test run starts the game program that lies beside the updater.
  const std::string program = testRun ? plat::program_dir() + "/gh2" : update_info_text(record.EP);
  const std::string folder = update_info_text(record.PP);
  const std::string updateFile = update_info_text(record.UFP);
  show_status("Initialisiere...");

  // Any other UseZip value installs nothing and goes on to the program start.
  if (record.UseZip == 1) {
    install_archive(updateFile, folder);
  } else if (record.UseZip == 0) {
    install_single_file(program, updateFile);
  }

  if (shm) plat::shm_close(shm);

  show_status_f("Update fertig. Starte Programm\n%s", program.c_str());
  plat::Sleep(1000);
  // Done after the install, so a "zlib.neu" that the update has just put into the current folder
  // is used in the same run.
  renew_zlib();

  // The quotes keep a path with spaces together as one word.
  if (plat::Process* game = plat::process_start("\"" + program + "\"")) plat::process_close(game);
  return finish(1);
}
