// The release key of the program update and the signed update image: the key pair is made once
// (the secret key stays in the data folder, the public key goes into the game), and each update is
// the archive with an Ed25519 signature of it behind, offered to clients whose program differs
// from the version it brings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store.h"

namespace nfserver {

// Makes update/release.key (secret, readable by the owner only) and update/release.pub; the
// public key as 64 hex digits, or empty when the files cannot be written or a key exists already.
std::string make_release_key(const Store& store);
// The public key of the data folder as hex digits, or empty.
std::string release_public_key(const Store& store);
// The program file's version as the client sends it: its last write time as FILETIME and its
// CRC-32; false when the file cannot be read.
bool program_file_version(const std::filesystem::path& program, uint64_t* fileTime, uint32_t* crc);
// Signs the archive with the release key and configures it as the update of `kind` (1 or 2) for
// clients whose program is not `program`. An empty text, or why it failed.
std::string sign_update(Store& store, const std::filesystem::path& archive, const std::filesystem::path& program,
                        int kind);

}  // namespace nfserver
