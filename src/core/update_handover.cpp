/*
 * Passes a downloaded update to a separate updater process through a named shared memory block.
 * hand_over_update creates and fills the block, starts the updater, then polls the record's init
 * value until it is no longer 0, the updater exits or the steps run out. The block stays open
 * through that wait, and is closed on each path once it has been created.
 */
#include "core/update_handover.h"

#include <cstdio>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/shm.h"

namespace {

constexpr const char* kCaption = "ACHTUNG!";

// Accepts both separators: "C:\game\gh2.exe" gives "C:\game", and a path without one gives an
// empty string.
std::string folder_of(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void fill_record(void* memory, int kind) {
  UpdateInfo record{};
  const std::string ep = plat::full_path("gh2.exe");
  const std::string pp = folder_of(ep);
  update_info_set_text(record.EP, ep);
  update_info_set_text(record.PP, pp);
  update_info_set_text(record.UFP, pp + "\\gh2.zip");
  record.Type = 1;
  // 0 is the value the wait loop in hand_over_update takes as "not taken over yet".
  record.Init = 0;
  // Kind 1 gives 0; any other kind gives 1.
  record.UseZip = kind == 1 ? 0 : 1;
  update_info_write(memory, record);
}

// Reads the record back from shared memory, so the box shows what it holds after the wait.
void report_no_take_over(const void* memory) {
  UpdateInfo record;
  update_info_read(memory, record);
  char text[1024];
  std::snprintf(text, sizeof text,
                "Start des Updateutilities ist fehlgeschlagen. Die Optionen sind:\nEP:%s\nPP:%s\nUFP:%s\nInit:%d\n"
                "Type:%d\nUseZip:%d",
                update_info_text(record.EP).c_str(), update_info_text(record.PP).c_str(),
                update_info_text(record.UFP).c_str(), record.Init, record.Type, record.UseZip);
  plat::MessageBox(text, kCaption, plat::MB_OK);
}

void report_no_start(uint32_t error) {
  char text[128];
  std::snprintf(text, sizeof text, "Start des Updateutilities ist fehlgeschlagen. Last Error: %u", error);
  plat::MessageBox(text, kCaption, plat::MB_OK);
}

// The updater's command line: its quoted path beside the game. A folder that holds a quote cannot
// be quoted; the start is refused then.
bool updater_command_line(const std::string& programFolder, std::string* commandLine) {
  // An empty folder would turn the path into "/updater.exe", at the root of the drive.
  if (programFolder.empty() || programFolder.find('"') != std::string::npos) return false;
  *commandLine = "\"" + programFolder + "/updater.exe\"";
  return true;
}

}  // namespace

void hand_over_update(int kind, const std::string& programFolder, const char* shmName) {
  plat::SharedMemory* shm = plat::shm_create(shmName, kUpdateInfoSize);
  if (!shm) return;
  void* memory = plat::shm_data(shm);
  if (!memory) {
    plat::shm_close(shm);
    return;
  }
  fill_record(memory, kind);

  std::string commandLine;
  plat::Process* updater = nullptr;
  // A refused command line leaves updater null and sets the error by hand, so the box below does
  // not show a leftover code.
  if (updater_command_line(programFolder, &commandLine))
    updater = plat::process_start(commandLine);
  else
    plat::SetLastError(2);  // ERROR_FILE_NOT_FOUND
  if (updater) {
    int step = 0;
    while (update_info_init(memory) == 0 && step < kUpdaterWaitSteps && !plat::process_exited(updater)) {
      plat::Sleep(kUpdaterWaitStepMs);
      ++step;
    }
    // An updater that exits early leaves step below the limit, so this box does not appear for it.
    if (step == kUpdaterWaitSteps) report_no_take_over(memory);
    plat::process_close(updater);
  } else {
    report_no_start(plat::GetLastError());
  }
  plat::shm_close(shm);
}
