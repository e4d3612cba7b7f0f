// The server's data folder: accounts with hashed passwords, profiles, portraits, the mail waiting
// for offline users, battle histories, the news, the level catalogue with the uploads held apart
// until the operator releases them, and the program update with its signature trailer.
//
// Layout (every account in a folder named after the hex digits of its lower-case name, so no name
// reaches a path):
//   accounts/<hex>/password  the salted hash (crypto_pwhash_str)
//   accounts/<hex>/profile   the 688-byte profile, its password field always zero
//   accounts/<hex>/portrait  a JPEG file image of at most 10,082 bytes
//   accounts/<hex>/mails     up to 20 mails of 870 bytes, oldest first
//   accounts/<hex>/history0..2  normal games, two- and three-player tournaments
//   news.txt                 the news text
//   levels/<name>            the released levels
//   uploads/<n>.upload and <n>.from   an upload held apart and the name of its sender
//   update/update.bin, update/update.cfg   the update image (archive + Ed25519 signature) and its
//                                          kind and program version; update/release.key|.pub
// Every file is written through a temporary file renamed into place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/forum_records.h"

namespace nfserver {

using Bytes = std::vector<uint8_t>;

constexpr int kMaxNameLength = forum::kNameSize - 1;
constexpr size_t kMaxPortraitBytes = 10082;  // one type-7 block of one frame
constexpr size_t kMaxLevelBytes = 20'000'000;
constexpr int kMailboxSize = forum::kMails;
constexpr int kHistoryKinds = 3;  // 0 normal games, 1 two-player and 2 three-player tournaments
constexpr size_t kHistorySizes[kHistoryKinds] = {932, 1412, 1628};

// A name a user may take: 1..19 bytes, none of them a control character, not only spaces.
bool valid_user_name(const std::string& name);
// A level file name: 1..63 bytes of a plain file name (no folder, drive, "..", control character).
bool valid_level_name(const std::string& name);
// ASCII case folded: the names of users are compared without regard to case.
std::string fold(const std::string& name);

// An account's place by points.
struct Standing {
  std::string name;
  int32_t points;
};

// The program update as configured: the image sent to clients and the program version it brings.
struct UpdateConfig {
  int kind = 1;  // 1 or 2: the sub-code 2 or 3 it goes out with
  uint64_t fileTime = 0;
  uint32_t crc = 0;
  Bytes image;  // archive + 64-byte signature
};

// What a password hash costs: the server's own accounts take the interactive cost; tests that make
// many accounts take the least, which is still a salted hash of the same form.
enum class HashCost { kInteractive, kMinimal };

class Store {
 public:
  explicit Store(std::filesystem::path root, HashCost cost = HashCost::kInteractive);
  // Makes the folders; false when the data folder cannot be used.
  bool open();
  const std::filesystem::path& root() const { return root_; }

  enum class Made { kMade, kTaken, kFailed };
  Made create_account(const std::string& name, const std::string& password);
  // The same in two steps, so the hash can be made on another thread: the password's salted hash
  // (empty when it cannot be made), then the account with it.
  std::string hash(const std::string& password) const;
  Made create_account_hashed(const std::string& name, const std::string& hash);
  // False for an unknown user or a wrong password; either takes the time of one hash check.
  bool check_password(const std::string& name, const std::string& password) const;
  bool set_password(const std::string& name, const std::string& password);
  // The same with a hash made by hash(); false for an empty one.
  bool set_password_hash(const std::string& name, const std::string& hash);
  bool exists(const std::string& name) const;
  // Every account's name as it was made, in the order of the folded names.
  std::vector<std::string> user_names() const;

  // The profiles are read once, at the first need, and kept; a change is written through to its
  // file. A profile file changed by another program while the store is in use is not read again.
  bool load_profile(const std::string& name, forum::NetProfile* profile) const;
  bool save_profile(const forum::NetProfile& profile);
  // Every account by points, the best first (equal points in the order of the folded names).
  const std::vector<Standing>& standings() const;
  // The account's place in the standings from 1; 0 for no account.
  int rank(const std::string& name) const;

  bool load_portrait(const std::string& name, Bytes* image) const;
  bool save_portrait(const std::string& name, const Bytes& image);

  // Mail for a user who is offline: false when the mailbox holds 20 or cannot be written.
  int mail_count(const std::string& name) const;
  bool add_mail(const std::string& name, const forum::NetMail& mail);
  // The waiting mails, oldest first; the mailbox is emptied.
  std::vector<forum::NetMail> take_mails(const std::string& name);

  // The kind's history (its exact size, zero when none was kept yet).
  Bytes load_history(const std::string& name, int kind) const;
  bool save_history(const std::string& name, int kind, const Bytes& history);

  std::string news() const;

  // The released levels by name (empty files left out), sorted.
  std::vector<std::string> levels() const;
  bool load_level(const std::string& name, Bytes* level) const;
  // An upload held apart; its number, or -1.
  int store_upload(const std::string& sender, const Bytes& level);
  // The bytes of the uploads held apart: of one sender, or of all when `sender` is empty.
  uint64_t held_upload_bytes(const std::string& sender = {}) const;
  // Moves upload `number` into the catalogue under `name`.
  bool release_upload(int number, const std::string& name);

  // The update when one is configured and readable; without `image` only its kind and version.
  bool load_update(UpdateConfig* update, bool image = true) const;
  bool save_update(const UpdateConfig& update);

 private:
  std::filesystem::path account_dir(const std::string& name) const;
  // The kept profiles by folded name, read at the first call.
  const std::map<std::string, forum::NetProfile>& profiles() const;

  std::filesystem::path root_;
  HashCost cost_;
  // A hash of the accounts' cost that unknown names are checked against, made at the first need.
  mutable std::once_flag unknownHashMade_;
  mutable std::string unknownHash_;
  // Kept profiles and the standings made from them when asked after a change (the serving
  // thread's alone: the hash threads never touch them).
  mutable bool profilesRead_ = false, standingsStale_ = true;
  mutable std::map<std::string, forum::NetProfile> profiles_;
  mutable std::vector<Standing> standings_;
  mutable std::map<std::string, int> ranks_;
};

// Whole files; write_file goes through a temporary file renamed into place.
bool read_file(const std::filesystem::path& path, Bytes* out, size_t limit);
bool write_file(const std::filesystem::path& path, const void* data, size_t size);

}  // namespace nfserver
