// gh2-netforum: the stand-in lobby server and its operator's commands.
//   gh2-netforum serve DATA [--bind ADDRESS] [--auth-port N] [--game-address ADDRESS] [--game-port N]
//                           [--moved-to ADDRESS] [--result-timeout SECONDS] [--max-connections N]
//                           [--per-address N] [--login-timeout SECONDS] [--idle-timeout SECONDS]
//                           [--password-threads N] [--upload-quota MB] [--upload-total MB]
//   gh2-netforum keygen DATA                    the release key pair of the update
//   gh2-netforum sign DATA ARCHIVE PROGRAM [--kind 1|2]   the update, for clients not running PROGRAM
//   gh2-netforum release DATA NUMBER NAME       an upload into the level catalogue
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forum_server.h"
#include "update_signing.h"

namespace {

// The handler may interrupt the program at any instruction, so it does nothing but set this flag.
// A volatile sig_atomic_t is the kind of object that standard C++ lets a signal handler write, and
// the loop in serve reads it between polls.
volatile std::sig_atomic_t stopRequested = 0;

void on_signal(int) { stopRequested = 1; }

// Returns 2 so that main can pass it on as the exit code, which keeps a wrong command line apart
// from a command that failed (1).
int usage() {
  std::fprintf(stderr,
               "usage: gh2-netforum serve DATA [--bind ADDRESS] [--auth-port N] [--game-address ADDRESS]\n"
               "                          [--game-port N] [--moved-to ADDRESS] [--result-timeout SECONDS]\n"
               "                          [--max-connections N] [--per-address N] [--login-timeout SECONDS]\n"
               "                          [--idle-timeout SECONDS] [--password-threads N] [--upload-quota MB]\n"
               "                          [--upload-total MB]\n"
               "       gh2-netforum keygen DATA\n"
               "       gh2-netforum sign DATA ARCHIVE PROGRAM [--kind 1|2]\n"
               "       gh2-netforum release DATA NUMBER NAME\n");
  return 2;
}

// Accepts a text only if strtoul consumed it to the end and the value is at most max. "12x" stops
// at the x and is refused, and an empty text is caught by its first character. A value too large
// for strtoul comes back as ULONG_MAX and fails the range test. On false, *out keeps what it had,
// so callers can preset a default.
bool number(const char* text, unsigned long max, unsigned long* out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (!*text || *end || value > max) return false;
  *out = value;
  return true;
}

// Options come in pairs after the data folder. A value that fails its test makes the whole
// condition false, so the chain falls through to the usage text. Counts, ports and times must be
// above 0, but the two upload quotas may be 0, which makes within_quota refuse every level upload.
// Quotas are given in units of 1,000,000 bytes: 25 becomes 25,000,000.
int serve(const std::vector<std::string>& args) {
  nfserver::ServerOptions options;
  options.dataDir = args[0];
  for (size_t i = 1; i < args.size(); i += 2) {
    // A key without its value ends in the usage text, and the test also keeps args[i + 1] inside
    // the vector.
    if (i + 1 >= args.size()) return usage();
    const std::string& key = args[i];
    const char* value = args[i + 1].c_str();
    unsigned long n = 0;
    if (key == "--bind") {
      options.bindAddress = value;
    } else if (key == "--game-address") {
      options.lobby.gameAddress = value;
    } else if (key == "--moved-to") {
      options.lobby.movedTo = value;
    } else if ((key == "--auth-port" || key == "--game-port") && number(value, 65535, &n) && n > 0) {
      (key == "--auth-port" ? options.authPort : options.gamePort) = static_cast<uint16_t>(n);
    } else if (key == "--result-timeout" && number(value, 86400, &n) && n > 0) {
      // The limit of 86400 seconds gives at most 86,400,000 ms, which fits in 32 bits.
      options.lobby.resultTimeoutMs = static_cast<uint32_t>(n * 1000);
    } else if (key == "--max-connections" && number(value, nfserver::kMaxConnections, &n) && n > 0) {
      options.maxConnections = static_cast<int>(n);
    } else if (key == "--per-address" && number(value, nfserver::kMaxConnections, &n) && n > 0) {
      options.unauthenticatedPerAddress = static_cast<int>(n);
    } else if ((key == "--login-timeout" || key == "--idle-timeout") && number(value, 86400, &n) && n > 0) {
      (key == "--login-timeout" ? options.loginTimeoutMs : options.idleTimeoutMs) = static_cast<uint32_t>(n * 1000);
    } else if (key == "--password-threads" && number(value, nfserver::kMaxPasswordThreads, &n) && n > 0) {
      options.passwordThreads = static_cast<int>(n);
    } else if ((key == "--upload-quota" || key == "--upload-total") && number(value, 1'000'000, &n)) {
      (key == "--upload-quota" ? options.lobby.uploadQuotaPerAccount : options.lobby.uploadQuotaTotal) =
          static_cast<uint64_t>(n) * 1'000'000;
    } else {
      return usage();
    }
  }
  // Each line is flushed at once, since stdout is usually buffered in blocks when it goes to a
  // file or a pipe.
  options.log = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  nfserver::ForumServer server(options);
  if (!server.start()) return 1;
  // The handlers are set only after a successful start. From then on an interrupt or a termination
  // request lets the current poll return, and serve then ends normally with the server's
  // destructor run.
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!stopRequested) server.poll(100);
  return 0;
}

}  // namespace

// The test on argc ensures that args[0], the data folder, exists for every command. Exit codes are
// 0 for success, 1 for a failed command and 2 for wrong usage.
int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "serve") return serve(args);
  // The operator's commands work directly on the data folder through a Store of their own. Opening
  // it creates the subfolders, so keygen can be run on a new folder.
  nfserver::Store store(args[0]);
  if (!store.open()) {
    std::fprintf(stderr, "the data folder cannot be used: %s\n", args[0].c_str());
    return 1;
  }
  if (command == "keygen" && args.size() == 1) {
    const std::string key = nfserver::make_release_key(store);
    if (key.empty()) {
      std::fprintf(stderr, "no key made (one exists already, or the folder cannot be written)\n");
      return 1;
    }
    std::printf("release key %s\n", key.c_str());
    return 0;
  }
  if (command == "sign" && (args.size() == 3 || (args.size() == 5 && args[3] == "--kind"))) {
    // Kind 1 holds unless --kind follows; args counts DATA too, hence three or five entries.
    unsigned long kind = 1;
    if (args.size() == 5 && !number(args[4].c_str(), 2, &kind)) return usage();
    const std::string failure = nfserver::sign_update(store, args[1], args[2], static_cast<int>(kind));
    if (!failure.empty()) {
      std::fprintf(stderr, "%s\n", failure.c_str());
      return 1;
    }
    std::printf("update signed with release key %s\n", nfserver::release_public_key(store).c_str());
    return 0;
  }
  unsigned long upload = 0;
  if (command == "release" && args.size() == 3 && number(args[1].c_str(), 1'000'000, &upload)) {
    if (!store.release_upload(static_cast<int>(upload), args[2])) {
      std::fprintf(stderr, "upload %lu cannot be released as \"%s\"\n", upload, args[2].c_str());
      return 1;
    }
    return 0;
  }
  return usage();
}
