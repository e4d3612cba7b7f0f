/*
 * Maps game paths, with drive letters, either separator and any ASCII letter case, onto host
 * files, and runs file and folder operations on the result. host_path is the centre: it splits a
 * path into components and resolves them below a drive folder, the host root or the current
 * folder, matching names on disk without regard to case. Operations then make the system call and
 * turn a failure into a Windows error, where set_error may resolve the path again to see which
 * part is missing. The home folder override is guarded by a mutex; the current folder belongs to
 * the whole process.
 */
#include "platform/sys/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/sys/last_error.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

std::mutex g_homeMutex;
fs::path g_homeOverride;

// Only ASCII letters are folded, whatever the locale, so names that differ in the case of an
// accented letter stay different.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equal_nocase_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
}

// Splits on either separator, dropping empty and "." components and folding "..". A ".." at the
// root stays at the root, as Windows does.
std::vector<std::string> split_components(std::string_view rest) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = i;
    while (j < rest.size() && !is_sep(rest[j])) ++j;
    std::string_view c = rest.substr(i, j - i);
    if (c == "..") {
      // For `a\..\..\b` the first ".." removes "a", the second finds nothing to remove, and "b" is
      // left.
      if (!parts.empty()) parts.pop_back();
    } else if (!c.empty() && c != ".") {
      parts.emplace_back(c);
    }
    i = j + 1;
  }
  return parts;
}

// The on-disk name in `dir` that equals `name` without regard to case: the exact spelling first,
// else the first such name in sorted order. Empty when there is none.
std::string find_nocase(const fs::path& dir, const std::string& name) {
  struct stat st;
  // lstat makes a link count as present even when its target is gone. An exact match also saves
  // reading the folder.
  if (::lstat((dir / name).c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    // readdir gives no fixed order, so the smallest name is kept: with "DATA" and "Data" on disk,
    // "data" always finds "DATA".
    if (equal_nocase_ascii(n, name) && (best.empty() || n < best)) best = n;
  }
  ::closedir(d);
  return best;
}

// Resolves `parts` below `root` component by component; once a component is missing the rest keep
// the spelling given.
fs::path resolve_below(fs::path root, const std::vector<std::string>& parts) {
  bool exists = true;
  for (const std::string& part : parts) {
    if (exists) {
      std::string found = find_nocase(root, part);
      if (!found.empty()) {
        root /= found;
        continue;
      }
      exists = false;
    }
    root /= part;
  }
  return root;
}

// Which Windows error a missing path gives: the file is missing, or already its folder.
void set_not_found(std::string_view path) {
  // Resolving again gives the parent with its on-disk spelling, so a difference in case is not
  // taken for a missing folder.
  fs::path host = host_path(path);
  struct stat st;
  bool parentThere = ::stat(host.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  SetLastError(parentThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

// The errno value comes in as a copy because set_not_found makes system calls that may change
// errno. A read-only file system gives access denied here, not the write-protect code of
// set_last_error_from_errno.
void set_error(int err, std::string_view path) {
  if (err == ENOENT || err == ENOTDIR)
    set_not_found(path);
  else if (err == EEXIST)
    SetLastError(ERROR_ALREADY_EXISTS);
  else if (err == EACCES || err == EPERM || err == EROFS)
    SetLastError(ERROR_ACCESS_DENIED);
  else
    set_last_error_from_errno(err);
}

bool wildcard_match(std::string_view pat, std::string_view name) {
  // Iterative '*' matching with one back-tracking point.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || lower_ascii(pat[p]) == lower_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      // The star first matches nothing; its place and the name position are kept for a retry.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching restarts after it.
      // With "*.dat" and "a.b.dat" the star grows from "" to "a", "a." and "a.b", and then the
      // rest fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  // Only stars may be left over: "a?" does not match "a", since '?' needs a character.
  return p == pat.size();
}

std::string read_link(const char* link) {
  std::string buf(256, '\0');
  for (;;) {
    ssize_t n = ::readlink(link, buf.data(), buf.size());
    if (n < 0) return {};
    // readlink cuts a long target without an error, so a completely filled buffer may be
    // incomplete and is doubled for another try.
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

// Splits the current folder into the drive whose folder holds it ('\0' for none) and the rest
// (relative to the drive's folder, or the whole host path).
char current_drive(std::string& rest) {
  std::string cwd = current_dir();
  std::string home = gh2_home().lexically_normal().string();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  rest = cwd;
  // The 8 is "/drive_" plus the letter. With home "/h" and current folder "/h/drive_c/save" the
  // letter is at index 9 and the rest is "/save". The last test keeps a folder such as "drive_cd"
  // from passing as drive c.
  if (cwd.size() >= home.size() + 8 && cwd.compare(0, home.size(), home) == 0 &&
      cwd.compare(home.size(), 7, "/drive_") == 0 && (cwd.size() == home.size() + 8 || cwd[home.size() + 8] == '/')) {
    rest = cwd.substr(home.size() + 8);
    return cwd[home.size() + 7];
  }
  return '\0';
}

}  // namespace

fs::path gh2_home() {
  {
    std::lock_guard<std::mutex> lock(g_homeMutex);
    // An empty override means none, so setting an empty path brings the environment's choice back.
    if (!g_homeOverride.empty()) return g_homeOverride;
  }
  const char* env = std::getenv("GH2_HOME");
  // GH2_HOME is used as it stands; without it the folder lies below HOME, or below /tmp when HOME
  // is unset or empty.
  if (env && *env) return fs::path(env);
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "gh2";
}

void set_gh2_home(const fs::path& home) {
  std::lock_guard<std::mutex> lock(g_homeMutex);
  g_homeOverride = home;
}

fs::path host_path(std::string_view path) {
  // `C:\Data\x` becomes drive_c/Data/x below the home folder, the drive letter in lower case and
  // the other names as found on disk.
  if (has_drive(path)) {
    std::string drive = "drive_";
    drive += lower_ascii(path[0]);
    // "c:name" is taken from the drive's root: the layer keeps no current folder per drive.
    return resolve_below(gh2_home() / drive, split_components(path.substr(2)));
  }
  // A leading separator means the host's root, not the root of the current drive.
  if (!path.empty() && is_sep(path[0])) return resolve_below("/", split_components(path));
  // Relative: ".." climbs the current folder, but not out of the drive folder that holds it.
  std::string rest;
  const char drive = current_drive(rest);
  const fs::path root = drive ? gh2_home() / (std::string("drive_") + drive) : fs::path("/");
  // The folder and the path are joined before splitting, so ".." can climb the folder's
  // components. From `save` in drive_c, `..\..\x` ends as x in drive_c itself.
  return resolve_below(root, split_components(rest + "/" + std::string(path)));
}

std::string full_path(std::string_view path) {
  // A drive letter or a backslash in the given path selects backslashes for the whole result;
  // otherwise it uses slashes, even when the current folder adds a drive prefix.
  const bool backslash = has_drive(path) || path.find('\\') != std::string_view::npos;
  const char sep = backslash ? '\\' : '/';
  std::string prefix;
  std::vector<std::string> parts;
  if (has_drive(path)) {
    prefix = std::string(path.substr(0, 2));
    // Works on the text alone: names keep the spelling given and need not exist on disk.
    parts = split_components(path.substr(2));
  } else if (!path.empty() && is_sep(path[0])) {
    parts = split_components(path);
  } else {
    // Relative: the current folder, shown as a drive path when it lies in a drive folder.
    std::string base;
    if (const char drive = current_drive(base)) prefix = std::string(1, drive) + ":";
    parts = split_components(base + "/" + std::string(path));
  }
  std::string out = prefix;
  for (const std::string& p : parts) {
    out += sep;
    out += p;
  }
  // A root has no components and still needs its separator, as in `c:\`.
  if (parts.empty()) out += sep;
  return out;
}

bool file_exists(std::string_view path) {
  struct stat st;
  return ::stat(host_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dir_exists(std::string_view path) {
  struct stat st;
  return ::stat(host_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool create_dir(std::string_view path) {
  if (::mkdir(host_path(path).c_str(), 0777) == 0) return true;
  int err = errno;
  // For mkdir a missing part lies above the new folder, so this is a path error without looking at
  // the parent.
  if (err == ENOENT || err == ENOTDIR)
    SetLastError(ERROR_PATH_NOT_FOUND);
  else
    set_error(err, path);
  return false;
}

bool create_dirs(std::string_view path) {
  fs::path host = host_path(path);
  std::error_code ec;
  fs::create_directories(host, ec);
  // The final state decides, not the result of the call, so a folder that was already there counts
  // as success.
  if (fs::is_directory(host, ec)) return true;
  SetLastError(fs::exists(host, ec) ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
  return false;
}

bool delete_file(std::string_view path) {
  if (::unlink(host_path(path).c_str()) == 0) return true;
  set_error(errno, path);
  return false;
}

bool rename_replace(std::string_view from, std::string_view to) {
  fs::path src = host_path(from);
  fs::path dst = host_path(to);
  if (::rename(src.c_str(), dst.c_str()) == 0) return true;
  int err = errno;
  // rename cannot move a file between file systems.
  if (err == EXDEV) {
    // Another file system: copy, then remove the source.
    std::error_code ec;
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
    if (!ec && ::unlink(src.c_str()) == 0) return true;
    err = ec ? ec.value() : errno;
  }
  // ENOENT may concern either path. If the source is still there, the destination's folder is what
  // is missing, so the error is worked out from `to`.
  set_error(err, err == ENOENT && ::access(src.c_str(), F_OK) == 0 ? to : from);
  return false;
}

bool copy_file(std::string_view from, std::string_view to, bool failIfExists) {
  fs::path src = host_path(from);
  fs::path dst = host_path(to);
  struct stat st;
  if (::stat(src.c_str(), &st) != 0) {
    set_error(errno, from);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // lstat makes a link with no target count as an existing destination.
  if (failIfExists && ::lstat(dst.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  std::error_code ec;
  fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  // The source was checked above, so the failure is put down to the destination.
  set_error(ec.value(), to);
  return false;
}

bool set_current_dir(std::string_view path) {
  // Changes the folder for the whole process, and with it the meaning of relative paths on every
  // thread.
  if (::chdir(host_path(path).c_str()) == 0) return true;
  set_error(errno, path);
  return false;
}

std::string current_dir() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  // The current folder may have been deleted; the root then stands in for it.
  return ec ? std::string("/") : cwd.string();
}

std::vector<FindEntry> find_files(std::string_view pattern) {
  std::vector<FindEntry> out;
  size_t cut = pattern.find_last_of("\\/");
  // The separator stays with the folder, so `\*.dat` searches the root; an empty folder would mean
  // the current one.
  std::string_view folder = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  std::string_view pat = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  // "c:*.dat" has no separator to cut at; the folder becomes "c:", which host_path maps to the
  // drive's root.
  if (has_drive(pattern) && cut == std::string_view::npos) {
    folder = pattern.substr(0, 2);
    pat = pattern.substr(2);
  }
  // Windows lets "*.*" match names without a dot, but wildcard_match would insist on one.
  if (pat == "*.*") pat = "*";
  fs::path dir = folder.empty() ? fs::path(current_dir()) : host_path(folder);
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return out;
  }
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == ".." || !wildcard_match(pat, n)) continue;
    struct stat st;
    if (::stat((dir / e->d_name).c_str(), &st) != 0) continue;  // dangling link or gone
    FindEntry fe;
    fe.name = e->d_name;
    if (S_ISDIR(st.st_mode)) {
      fe.attributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
      fe.attributes = FILE_ATTRIBUTE_ARCHIVE;
      fe.size = static_cast<uint64_t>(st.st_size);
    }
    // Goes by the owner's write bit, not by whether this process may write the file.
    if (!(st.st_mode & S_IWUSR)) fe.attributes |= FILE_ATTRIBUTE_READONLY;
    if (n[0] == '.') fe.attributes |= FILE_ATTRIBUTE_HIDDEN;
    fe.writeTime = static_cast<int64_t>(st.st_mtime);
    out.push_back(std::move(fe));
  }
  ::closedir(d);
  // Listed in the order of names without regard to case, as the game's folders show them.
  std::sort(out.begin(), out.end(), [](const FindEntry& a, const FindEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
      // Compared as unsigned, so bytes from 0x80 up sort after the ASCII characters even where
      // char is signed.
      return static_cast<unsigned char>(lower_ascii(x)) < static_cast<unsigned char>(lower_ascii(y));
    });
  });
  // An empty result has two causes that the last error tells apart: no match here, or a folder
  // that could not be opened above.
  if (out.empty()) SetLastError(ERROR_FILE_NOT_FOUND);
  return out;
}

std::vector<std::string> logical_drives() {
  std::vector<std::string> out;
  std::error_code ec;
  // A home folder that cannot be read ends the loop at once and gives an empty list.
  for (fs::directory_iterator it(gh2_home(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 7 || name.compare(0, 6, "drive_") != 0 || !it->is_directory(ec)) continue;
    // Only the spelling that host_path maps a drive letter to.
    const char letter = name[6];
    if (letter < 'a' || letter > 'z') continue;
    out.push_back(std::string(1, static_cast<char>(letter - 32)) + ":\\");
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Linux keeps a link to the running executable here. When it cannot be read the result is empty,
// and program_dir falls back to the current folder.
std::string program_path() { return read_link("/proc/self/exe"); }

std::string program_dir() {
  std::string p = program_path();
  size_t cut = p.rfind('/');
  if (cut == std::string::npos) return current_dir();
  return cut == 0 ? std::string("/") : p.substr(0, cut);
}

bool read_file(std::string_view path, std::vector<uint8_t>& out) {
  int fd = ::open(host_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    set_error(errno, path);
    return false;
  }
  // Cleared only after the open, so a file that cannot be opened leaves `out` as it was; a later
  // read error leaves the bytes read so far.
  out.clear();
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      set_last_error_from_errno(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

bool write_file(std::string_view path, const void* data, size_t size) {
  // O_TRUNC empties the old file at once, so a failed write leaves it short; replace_file keeps
  // the old content until the new is complete.
  int fd = ::open(host_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    set_error(errno, path);
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      set_last_error_from_errno(errno);
      ::close(fd);
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  // The result of close counts because some file systems report a failed write only then.
  return ::close(fd) == 0;
}

bool read_text_lines(std::string_view path, std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  if (!read_file(path, bytes)) return false;
  // The view is only borrowed from `bytes`; each line is copied into its own string before the
  // buffer goes.
  split_text_lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), lines);
  return true;
}

// Accepts LF and CRLF endings, even mixed. "a\r\n\nb\n" gives "a", "" and "b": an empty line is
// kept, but the final line end adds none.
void split_text_lines(std::string_view text, std::vector<std::string>& lines) {
  lines.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    size_t end = j == std::string_view::npos ? text.size() : j;
    size_t len = end - i;
    if (len > 0 && text[end - 1] == '\r') --len;
    lines.emplace_back(text.substr(i, len));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
}

}  // namespace plat
