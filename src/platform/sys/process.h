// Starting other programs (CreateProcess) and watching their end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Process;

// Splits a Windows command line into words as the C run time does: spaces and tabs separate, double
// quotes group (and are removed), "" inside quotes is one quote, 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes stay. The first word (the program)
// ends at its closing quote or a blank and takes no escapes.
std::vector<std::string> split_command_line(std::string_view commandLine);

// Starts the program named by the command line's first word (a quoted game path or host path;
// "prog.exe" also finds "prog" when only that exists) with the other words as its arguments, in
// `workDir` (game path; empty: the current folder). Null when it cannot be started; the last error
// is then set.
Process* process_start(std::string_view commandLine, std::string_view workDir = {});
// WAIT_OBJECT_0 when the process has ended, WAIT_TIMEOUT otherwise.
uint32_t process_wait(Process* p, uint32_t ms);
bool process_exited(Process* p);
int process_exit_code(Process* p);  // valid once exited; 259 (STILL_ACTIVE) before; 128+n when
                                    // killed by signal n
int process_id(const Process* p);
void process_close(Process* p);  // releases the handle; the process goes on

}  // namespace plat
