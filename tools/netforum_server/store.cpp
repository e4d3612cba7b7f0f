/*
 * Keeps the server's data as plain files below one root folder: a folder per account with password
 * hash, profile, portrait, mails and histories, and beside them the released levels, the held
 * uploads and the update. open() has to succeed before the other calls, as it readies libsodium
 * and the folders. Profiles are read from disk once and then served from a map that save_profile
 * keeps in step; the standings and ranks are derived from that map when asked for after a change.
 * Files are read with a size limit and written through a temporary file.
 */
#include "store.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace nfserver {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMailSize = sizeof(forum::NetMail);
constexpr size_t kProfileSize = sizeof(forum::NetProfile);
constexpr size_t kNewsLimit = 64 * 1024;
// crypto_pwhash_STRBYTES counts the terminating zero, which is not stored in the file;
// check_password therefore reads at most one byte less and adds the zero itself.
constexpr size_t kHashLimit = crypto_pwhash_STRBYTES;
constexpr size_t kConfigLimit = 4096;

// Turns each byte into two digits, so a user name with slashes, dots or bytes above 0x7F becomes a
// harmless folder name: "bob" gives 626f62. The loop variable is unsigned because a negative char
// would index outside the digits.
std::string hex_of(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// libsodium writes salt and cost into the hash text itself, so hashes made at one cost can still
// be verified after the cost setting changes. False means that hashing failed, for instance
// because the memory could not be had.
bool hash_password(const std::string& password, HashCost cost, char (&hash)[crypto_pwhash_STRBYTES]) {
  const bool least = cost == HashCost::kMinimal;
  return crypto_pwhash_str(hash, password.data(), password.size(),
                           least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                           least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// The length is counted in bytes. Control characters are refused, bytes from 0x80 up are allowed,
// and a name made only of spaces fails because nothing in it is visible.
bool valid_user_name(const std::string& name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength)) return false;
  bool visible = false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    visible = visible || c != ' ';
  }
  return visible;
}

// The name is used as a file name in the levels folder, so separators, a colon and ".." are
// refused to keep the path inside it. The strict size limit leaves room for a terminating zero
// within kDownloadNameSize.
bool valid_level_name(const std::string& name) {
  if (name.empty() || name.size() >= static_cast<size_t>(forum::kDownloadNameSize)) return false;
  if (name == "." || name == ".." || name.find("..") != std::string::npos) return false;
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':'; });
}

// Lowers only A to Z, whatever the locale; other bytes stay as they are. Account folders and map
// keys are built from the folded name, so a change here would make existing accounts unreachable.
std::string fold(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The size is tested before memory is taken for the content. An empty file counts as read, so
// callers that need content test for that themselves. After false, *out may already be resized or
// partly filled and must not be used.
bool read_file(const fs::path& path, Bytes* out, size_t limit) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error || size > limit) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(out->size()));
  return static_cast<size_t>(in.gcount()) == out->size();
}

// The data goes to a neighbour named path + ".new" first and is then renamed over the target, so
// an interrupted write leaves the old file in place. The inner block closes the stream before the
// rename, as Windows does not generally let an open file be renamed.
bool write_file(const fs::path& path, const void* data, size_t size) {
  const fs::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

Store::Store(fs::path root, HashCost cost) : root_(std::move(root)), cost_(cost) {}

bool Store::open() {
  // sodium_init gives 0 the first time and 1 when the library is already initialised, so only a
  // negative result is a failure.
  if (sodium_init() < 0) return false;
  std::error_code error;
  for (const char* folder : {"accounts", "levels", "uploads", "update"}) {
    fs::create_directories(root_ / folder, error);
    if (error) return false;
  }
  return true;
}

fs::path Store::account_dir(const std::string& name) const { return root_ / "accounts" / hex_of(fold(name)); }

// Hashing, the slow step, is separate from creating the files: a caller may run hash() on its own
// and hand the result to create_account_hashed.
Store::Made Store::create_account(const std::string& name, const std::string& password) {
  if (!valid_user_name(name) || password.empty()) return Made::kFailed;
  const std::string made = hash(password);
  return made.empty() ? Made::kFailed : create_account_hashed(name, made);
}

std::string Store::hash(const std::string& password) const {
  char made[crypto_pwhash_STRBYTES];
  return hash_password(password, cost_, made) ? std::string(made) : std::string();
}

Store::Made Store::create_account_hashed(const std::string& name, const std::string& hash) {
  if (!valid_user_name(name) || hash.empty()) return Made::kFailed;
  const fs::path dir = account_dir(name);
  std::error_code error;
  // Creating the folder claims the name. false without an error means that it was there already,
  // and because the path comes from the folded name, "Bob" and "BOB" compete for the same folder.
  if (!fs::create_directory(dir, error)) return error ? Made::kFailed : Made::kTaken;
  forum::NetProfile profile{};
  std::memcpy(profile.name, name.data(), name.size());
  profile.room = -1;
  profile.rank = 0;
  if (!write_file(dir / "password", hash.data(), hash.size()) || !save_profile(profile)) {
    // Without this a half-made account would keep its folder, and the name would be reported as
    // taken from then on.
    fs::remove_all(dir, error);
    return Made::kFailed;
  }
  return Made::kMade;
}

// Reads the hash from the account's folder and does not touch the cached maps; the one member it
// fills, unknownHash_, is set under call_once.
bool Store::check_password(const std::string& name, const std::string& password) const {
  Bytes hash;
  const bool known =
      valid_user_name(name) && read_file(account_dir(name) / "password", &hash, kHashLimit - 1) && !hash.empty();
  if (!known) {
    // An unknown name is checked against a hash of the same cost, so the answer takes as long as
    // for a known one and does not tell which names have accounts.
    std::call_once(unknownHashMade_, [this] {
      char made[crypto_pwhash_STRBYTES] = {};
      if (hash_password("-", cost_, made)) unknownHash_ = made;
    });
    if (!unknownHash_.empty() &&
        crypto_pwhash_str_verify(unknownHash_.c_str(), password.data(), password.size()) == 0) {
      return false;  // the same answer either way: the name has no account
    }
    return false;
  }
  // The verify function expects a text ending in zero, which the file does not hold.
  hash.push_back(0);
  return crypto_pwhash_str_verify(reinterpret_cast<const char*>(hash.data()), password.data(), password.size()) == 0;
}

// A failed hash comes back as an empty text, which set_password_hash refuses, so the old password
// stays in force.
bool Store::set_password(const std::string& name, const std::string& password) {
  return exists(name) && !password.empty() && set_password_hash(name, hash(password));
}

bool Store::set_password_hash(const std::string& name, const std::string& hash) {
  return exists(name) && !hash.empty() && write_file(account_dir(name) / "password", hash.data(), hash.size());
}

// An account exists when its profile is in the map; a folder without a valid profile does not
// count.
bool Store::exists(const std::string& name) const { return valid_user_name(name) && profiles().count(fold(name)) > 0; }

// Fills the map on the first call and returns it unchanged by the disk afterwards, so a profile
// edited by another process is not noticed while this Store lives. Files of the wrong size are
// skipped, texts get a closing zero, and the password field is blanked.
const std::map<std::string, forum::NetProfile>& Store::profiles() const {
  if (profilesRead_) return profiles_;
  profilesRead_ = true;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_ / "accounts", error)) {
    Bytes bytes;
    if (!read_file(entry.path() / "profile", &bytes, kProfileSize) || bytes.size() != kProfileSize) continue;
    forum::NetProfile profile;
    std::memcpy(&profile, bytes.data(), kProfileSize);
    profile.name[forum::kNameSize - 1] = '\0';
    profile.mail[sizeof profile.mail - 1] = '\0';
    profile.text[sizeof profile.text - 1] = '\0';
    std::memset(profile.password, 0, sizeof profile.password);
    // Only a profile in its own account's folder.
    if (valid_user_name(profile.name) && entry.path() == account_dir(profile.name))
      profiles_[fold(profile.name)] = profile;
  }
  return profiles_;
}

std::vector<std::string> Store::user_names() const {
  std::vector<std::string> names;
  for (const auto& [key, profile] : profiles()) names.emplace_back(profile.name);
  return names;
}

bool Store::load_profile(const std::string& name, forum::NetProfile* profile) const {
  if (!valid_user_name(name)) return false;
  const auto found = profiles().find(fold(name));
  if (found == profiles_.end()) return false;
  *profile = found->second;
  return true;
}

// Works on a copy, so the caller's record keeps its password field while neither file nor map
// receives it. The map is updated only after write_file returned true, and only if it was read
// before; otherwise the first profiles() call will find the new file.
bool Store::save_profile(const forum::NetProfile& profile) {
  forum::NetProfile copy = profile;
  std::memset(copy.password, 0, sizeof copy.password);
  copy.name[forum::kNameSize - 1] = '\0';
  copy.mail[sizeof copy.mail - 1] = '\0';
  copy.text[sizeof copy.text - 1] = '\0';
  if (!valid_user_name(copy.name) || !write_file(account_dir(copy.name) / "profile", &copy, sizeof copy)) return false;
  if (profilesRead_) profiles_[fold(copy.name)] = copy;
  standingsStale_ = true;
  return true;
}

// Rebuilds list and ranks only when a profile was saved since the last call or none were read yet.
// The map runs in order of folded names and the sort is stable, so equal points stay alphabetical:
// ann 50, bob 80, cid 80 gives bob 1, cid 2, ann 3. The returned reference changes its content at
// the next rebuild.
const std::vector<Standing>& Store::standings() const {
  if (!standingsStale_ && profilesRead_) return standings_;
  standingsStale_ = false;
  standings_.clear();
  ranks_.clear();
  for (const auto& [key, profile] : profiles()) standings_.push_back({profile.name, profile.points});
  std::stable_sort(standings_.begin(), standings_.end(),
                   [](const Standing& a, const Standing& b) { return a.points > b.points; });
  for (size_t k = 0; k < standings_.size(); ++k) ranks_[fold(standings_[k].name)] = static_cast<int>(k) + 1;
  return standings_;
}

// Calls standings() for its effect on ranks_. Ranks start at 1, so 0 stands for a name without an
// account.
int Store::rank(const std::string& name) const {
  standings();
  const auto found = ranks_.find(fold(name));
  return found == ranks_.end() ? 0 : found->second;
}

bool Store::load_portrait(const std::string& name, Bytes* image) const {
  return valid_user_name(name) && read_file(account_dir(name) / "portrait", image, kMaxPortraitBytes) &&
         !image->empty();
}

bool Store::save_portrait(const std::string& name, const Bytes& image) {
  return exists(name) && !image.empty() && image.size() <= kMaxPortraitBytes &&
         write_file(account_dir(name) / "portrait", image.data(), image.size());
}

// Counts from the file size without reading the mails. A missing mailbox gives 0, and an
// incomplete record at the end is lost in the division.
int Store::mail_count(const std::string& name) const {
  std::error_code error;
  const auto size = fs::file_size(account_dir(name) / "mails", error);
  return error ? 0 : static_cast<int>(std::min<uintmax_t>(size / kMailSize, kMailboxSize));
}

bool Store::add_mail(const std::string& name, const forum::NetMail& mail) {
  if (!exists(name)) return false;
  Bytes box;
  const fs::path path = account_dir(name) / "mails";
  // A mailbox that exists but cannot be read refuses the mail, since going on would replace its
  // content with this single one.
  if (fs::exists(path) && !read_file(path, &box, kMailSize * kMailboxSize)) return false;
  // Cuts off an incomplete last record, so the new mail starts on a record boundary: two and a
  // half records become two.
  box.resize(box.size() / kMailSize * kMailSize);
  if (box.size() >= kMailSize * kMailboxSize) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&mail);
  box.insert(box.end(), bytes, bytes + kMailSize);
  return write_file(path, box.data(), box.size());
}

// Empties the mailbox: once the file is removed the returned vector holds the only copy, so the
// caller has to deliver it. A box that cannot be read yields no mails and its file stays.
std::vector<forum::NetMail> Store::take_mails(const std::string& name) {
  std::vector<forum::NetMail> mails;
  Bytes box;
  const fs::path path = account_dir(name) / "mails";
  if (!valid_user_name(name) || !read_file(path, &box, kMailSize * kMailboxSize)) return mails;
  for (size_t at = 0; at + kMailSize <= box.size(); at += kMailSize) {
    forum::NetMail mail;
    std::memcpy(&mail, box.data() + at, kMailSize);
    mails.push_back(mail);
  }
  std::error_code error;
  fs::remove(path, error);
  return mails;
}

// The result has exactly kHistorySizes[kind] bytes, all zero if the file is missing or of another
// size. kind is used as an index without a test, so it must be a valid one.
Bytes Store::load_history(const std::string& name, int kind) const {
  Bytes history;
  const size_t size = kHistorySizes[kind];
  if (!read_file(account_dir(name) / ("history" + std::to_string(kind)), &history, size) || history.size() != size)
    history.assign(size, 0);
  return history;
}

bool Store::save_history(const std::string& name, int kind, const Bytes& history) {
  return exists(name) && history.size() == kHistorySizes[kind] &&
         write_file(account_dir(name) / ("history" + std::to_string(kind)), history.data(), history.size());
}

// A missing file or one above 64 KiB gives an empty text. The text ends before the first zero
// byte, if there is one.
std::string Store::news() const {
  Bytes bytes;
  if (!read_file(root_ / "news.txt", &bytes, kNewsLimit)) return {};
  std::string text = text_of(bytes);
  return text.substr(0, text.find('\0'));
}

std::vector<std::string> Store::levels() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_ / "levels", error)) {
    const std::string name = entry.path().filename().string();
    std::error_code sizeError;
    if (valid_level_name(name) && entry.is_regular_file(sizeError) && entry.file_size(sizeError) > 0)
      names.push_back(name);
  }
  // A directory is listed in no particular order; sorting gives clients a stable list, which
  // matters because download_list cuts it at kDownloads names.
  std::sort(names.begin(), names.end());
  return names;
}

bool Store::load_level(const std::string& name, Bytes* level) const {
  return valid_level_name(name) && read_file(root_ / "levels" / name, level, kMaxLevelBytes) && !level->empty();
}

// Takes the lowest free number: with 1 and 3 held, the next upload becomes 2, so numbers are used
// again after a release. The sender's file is written first, so the level does not appear before
// its owner is recorded. -1 means a failed write or no free number.
int Store::store_upload(const std::string& sender, const Bytes& level) {
  std::error_code error;
  for (int number = 1; number < 1'000'000; ++number) {
    const fs::path path = root_ / "uploads" / (std::to_string(number) + ".upload");
    if (fs::exists(path, error)) continue;
    if (!write_file(root_ / "uploads" / (std::to_string(number) + ".from"), sender.data(), sender.size()) ||
        !write_file(path, level.data(), level.size()))
      return -1;
    return number;
  }
  return -1;
}

// An empty sender counts all held uploads. Otherwise an upload counts only if its .from file names
// the sender, compared without regard to case.
uint64_t Store::held_upload_bytes(const std::string& sender) const {
  uint64_t total = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_ / "uploads", error)) {
    if (entry.path().extension() != ".upload") continue;
    std::error_code sizeError;
    const auto size = entry.file_size(sizeError);
    if (sizeError) continue;
    Bytes from;
    fs::path fromPath = entry.path();
    fromPath.replace_extension(".from");
    if (sender.empty() || (read_file(fromPath, &from, kMaxNameLength) && fold(text_of(from)) == fold(sender)))
      total += size;
  }
  return total;
}

bool Store::release_upload(int number, const std::string& name) {
  if (!valid_level_name(name)) return false;
  const fs::path from = root_ / "uploads" / (std::to_string(number) + ".upload");
  std::error_code error;
  if (!fs::is_regular_file(from, error)) return false;
  // Moving the file takes it out of the uploads folder, so it no longer counts against the
  // sender's quota.
  fs::rename(from, root_ / "levels" / name, error);
  if (error) return false;
  fs::remove(root_ / "uploads" / (std::to_string(number) + ".from"), error);
  return true;
}

// With image false it only checks that update.bin is there, which spares reading it. The values
// are hexadecimal, so crc=1f means 31. Lines of another form or with unknown keys are skipped;
// filetime and crc are required, while a missing or other kind leaves update->kind as the caller
// had it.
bool Store::load_update(UpdateConfig* update, bool image) const {
  Bytes config;
  if (!read_file(root_ / "update" / "update.cfg", &config, kConfigLimit)) return false;
  std::istringstream lines(text_of(config));
  std::string line;
  bool time = false, crc = false;
  while (std::getline(lines, line)) {
    unsigned long long value = 0;
    char key[16] = {};
    // At most 15 letters are read, which leaves room for the closing zero in key.
    if (std::sscanf(line.c_str(), "%15[a-z]=%llx", key, &value) != 2) continue;
    if (std::strcmp(key, "kind") == 0 && (value == 1 || value == 2)) update->kind = static_cast<int>(value);
    if (std::strcmp(key, "filetime") == 0) update->fileTime = value, time = true;
    if (std::strcmp(key, "crc") == 0) update->crc = static_cast<uint32_t>(value), crc = true;
  }
  if (!time || !crc) return false;
  if (!image) return fs::is_regular_file(root_ / "update" / "update.bin");
  // The image may exceed the level limit by the length of a signature, and it must be longer than
  // a signature alone.
  return read_file(root_ / "update" / "update.bin", &update->image, kMaxLevelBytes + crypto_sign_BYTES) &&
         update->image.size() > crypto_sign_BYTES;
}

bool Store::save_update(const UpdateConfig& update) {
  char config[128];
  const int length = std::snprintf(config, sizeof config, "kind=%x\nfiletime=%llx\ncrc=%x\n", update.kind,
                                   static_cast<unsigned long long>(update.fileTime), update.crc);
  // The image goes first and the configuration second: load_update needs update.cfg, so a first
  // update is not offered before its image is written.
  return write_file(root_ / "update" / "update.bin", update.image.data(), update.image.size()) &&
         write_file(root_ / "update" / "update.cfg", config, static_cast<size_t>(length));
}

}  // namespace nfserver
