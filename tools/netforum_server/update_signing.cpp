/*
 * Makes an Ed25519 key pair in the data folder's update directory and turns an archive into a
 * signed update. Key making has to come first, since signing reads the stored secret key back from
 * disk. Signing then gathers the archive, the version of the program file and the signature in one
 * UpdateConfig, which reaches the store only when every step before it succeeded.
 */
#include "update_signing.h"

#include <sodium.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>

namespace nfserver {
namespace fs = std::filesystem;

namespace {

// FILETIME counts 100 ns steps from 1601-01-01; Unix time from 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

fs::path secret_path(const Store& store) { return store.root() / "update" / "release.key"; }
fs::path public_path(const Store& store) { return store.root() / "update" / "release.pub"; }

// sodium_bin2hex also writes a closing zero, so the buffer is one longer than the digits and that
// byte is dropped: 32 bytes need 65 characters and give 64.
std::string hex(const uint8_t* bytes, size_t count) {
  std::string out(count * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, count);
  out.pop_back();
  return out;
}

}  // namespace

std::string make_release_key(const Store& store) {
  std::error_code error;
  // An existing secret key is never overwritten, because signatures from a new one would not
  // verify against the public key already handed out.
  if (sodium_init() < 0 || fs::exists(secret_path(store), error)) return {};
  fs::create_directories(store.root() / "update", error);
  uint8_t publicKey[crypto_sign_PUBLICKEYBYTES], secretKey[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(publicKey, secretKey);
  const bool written = write_file(secret_path(store), secretKey, sizeof secretKey) &&
                       ::chmod(secret_path(store).c_str(), 0600) == 0 &&
                       write_file(public_path(store), publicKey, sizeof publicKey);
  // Wiped whether or not the files were written; unlike a plain memset, this call is not optimised
  // away.
  sodium_memzero(secretKey, sizeof secretKey);
  return written ? hex(publicKey, sizeof publicKey) : std::string();
}

std::string release_public_key(const Store& store) {
  Bytes key;
  if (!read_file(public_path(store), &key, crypto_sign_PUBLICKEYBYTES) || key.size() != crypto_sign_PUBLICKEYBYTES)
    return {};
  return hex(key.data(), key.size());
}

// A write time 1 s and 500 ns after the Unix epoch gives 116444736000000000 + 10000000 + 5. Both
// outputs stay untouched on failure.
bool program_file_version(const fs::path& program, uint64_t* fileTime, uint32_t* crc) {
  struct stat info {};
  Bytes bytes;
  if (::stat(program.c_str(), &info) != 0 || !read_file(program, &bytes, kMaxLevelBytes * 10)) return false;
  *fileTime = kFileTimeUnixEpoch + static_cast<uint64_t>(info.st_mtim.tv_sec) * 10'000'000ull +
              static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  uLong sum = crc32(0, Z_NULL, 0);
  for (size_t at = 0; at < bytes.size();) {  // zlib takes 32-bit lengths
    const auto n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
    sum = crc32(sum, bytes.data() + at, n);
    at += n;
  }
  *crc = static_cast<uint32_t>(sum);
  return true;
}

std::string sign_update(Store& store, const fs::path& archive, const fs::path& program, int kind) {
  if (kind != 1 && kind != 2) return "the kind is 1 or 2";
  Bytes secretKey;
  if (sodium_init() < 0 || !read_file(secret_path(store), &secretKey, crypto_sign_SECRETKEYBYTES) ||
      secretKey.size() != crypto_sign_SECRETKEYBYTES)
    return "no release key in the data folder (make one with keygen)";
  UpdateConfig update;
  update.kind = kind;
  // From here on the secret key is in memory, so each return has to wipe it first.
  if (!read_file(archive, &update.image, kMaxLevelBytes) || update.image.empty()) {
    sodium_memzero(secretKey.data(), secretKey.size());
    return "the archive cannot be read or is empty or above 20,000,000 bytes";
  }
  if (!program_file_version(program, &update.fileTime, &update.crc)) {
    sodium_memzero(secretKey.data(), secretKey.size());
    return "the program file cannot be read";
  }
  // The archive's length is kept before growing, as the signature covers only those bytes: a
  // 1000-byte archive becomes 1064, signed at offset 1000.
  const size_t size = update.image.size();
  update.image.resize(size + crypto_sign_BYTES);
  crypto_sign_detached(update.image.data() + size, nullptr, update.image.data(), size, secretKey.data());
  sodium_memzero(secretKey.data(), secretKey.size());
  return store.save_update(update) ? std::string() : "the update cannot be written";
}

}  // namespace nfserver
