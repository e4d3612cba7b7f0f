/*
 * Creates folder paths and replaces files through a temporary file. A PendingFile goes through
 * pending_open, then any number of pending_write calls, then pending_commit or pending_abort. A
 * failed write leaves the file open, so the caller must abort; a failed open or commit has already
 * cleaned up.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "updater/file_install.h"

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Creates one folder; true when it exists afterwards.
bool make_folder(std::string_view path) { return plat::create_dir(path) || plat::dir_exists(path); }

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666 &
// ~022 = 0644.
mode_t default_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void fail_with_errno(int err) { plat::set_last_error_from_errno(err); }

}  // namespace

int create_folders(std::string_view path) {
  for (size_t i = 1; i < path.size(); ++i) {
    // For "C:\a\\b" the separator after the colon and the second of the doubled pair are skipped,
    // so "C:\a" is made here and the whole path after the loop.
    if (!is_sep(path[i]) || path[i - 1] == ':' || is_sep(path[i - 1])) continue;
    if (!make_folder(path.substr(0, i))) return 0;
  }
  return !path.empty() && make_folder(path) ? 1 : 0;
}

bool pending_open(std::string_view targetPath, PendingFile& pf) {
  pf = PendingFile{};
  const std::filesystem::path host = plat::host_path(targetPath);
  pf.target = host.string();
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string hidden(1, '.');
  hidden += host.filename().string();
  hidden += ".XXXXXX";
  std::string tmpl = (host.parent_path() / hidden).string();
  // mkstemp writes the chosen name over the X's, so it needs a writable, terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) {
    fail_with_errno(errno);
    return false;
  }
  pf.fd = fd;
  pf.temp = buf.data();
  // The new file takes the permissions of the file it replaces (a program stays executable).
  struct stat st {};
  mode_t mode = (stat(pf.target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : default_file_mode();
  // mkstemp creates the file for its owner only, hence the explicit mode. The error is saved first
  // because the cleanup calls may change errno.
  if (fchmod(fd, mode) != 0) {
    int err = errno;
    pending_abort(pf);
    fail_with_errno(err);
    return false;
  }
  return true;
}

bool pending_write(PendingFile& pf, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(pf.fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno);
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool pending_commit(PendingFile& pf, const time_t* fileTime) {
  if (fileTime) {
    struct timespec times[2] = {{*fileTime, 0}, {*fileTime, 0}};
    futimens(pf.fd, times);  // a file time that cannot be set is no reason to fail
  }
  int fd = pf.fd;
  // Cleared before closing so that a later pending_abort cannot close the same descriptor twice.
  pf.fd = -1;
  // close can report a delayed write error; the rename then does not run and the target stays
  // untouched.
  if (::close(fd) != 0 || ::rename(pf.temp.c_str(), pf.target.c_str()) != 0) {
    int err = errno;
    ::unlink(pf.temp.c_str());
    fail_with_errno(err);
    return false;
  }
  return true;
}

void pending_abort(PendingFile& pf) {
  if (pf.fd >= 0) ::close(pf.fd);
  pf.fd = -1;
  if (!pf.temp.empty()) ::unlink(pf.temp.c_str());
  pf.temp.clear();
}

bool replace_file_with_copy(std::string_view source, std::string_view target) {
  const std::string src = plat::host_path(source).string();
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = in < 0 ? errno : EISDIR;
    if (in >= 0) ::close(in);
    fail_with_errno(err);
    return false;
  }
  PendingFile pf;
  if (!pending_open(target, pf)) {
    ::close(in);
    return false;
  }
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(in);
      pending_abort(pf);
      fail_with_errno(err);
      return false;
    }
    if (n == 0) break;
    // pending_write has already set the last error, so only cleanup remains.
    if (!pending_write(pf, buf.data(), static_cast<size_t>(n))) {
      ::close(in);
      pending_abort(pf);
      return false;
    }
  }
  ::close(in);
  time_t mtime = st.st_mtime;  // a copy keeps the source's modification time
  return pending_commit(pf, &mtime);
}
