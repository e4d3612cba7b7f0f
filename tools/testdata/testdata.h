// Writers of test data: .key/.dat archive pairs (with or without entry heads), .lng language tables
// and script files. Paths are game paths or host paths (see platform/sys/paths.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

// One entry of an archive. An absent entry gets the key offset -1 and takes no bytes.
struct ArchiveEntry {
  std::string tag = "GRAPHIC  ";  // written in the head, padded with blanks to nine characters
  std::vector<uint8_t> payload;
  bool present = true;
};

// One raw key record, for keys that point anywhere (bad offsets, lengths past the data).
struct RawKey {
  int32_t offset;
  int32_t length;
};

// The data file bytes and the key records of the entries laid out one after another from `start`
// (bytes before it are zero). With heads, each entry is a 10-byte head and its payload and the key
// length counts the payload; without, the payload alone.
struct ArchiveImage {
  std::vector<uint8_t> data;
  std::vector<RawKey> keys;
};
ArchiveImage build_archive(const std::vector<ArchiveEntry>& entries, bool withHeads, uint32_t start = 0);

// The head of an entry: the tag padded with blanks to nine characters and a NUL.
std::vector<uint8_t> entry_head(const std::string& tag);
// Key records as they lie in a key file, with `extra` stray bytes appended.
std::vector<uint8_t> key_bytes(const std::vector<RawKey>& keys, size_t extra = 0);

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes an archive pair; false when a file cannot be written.
bool write_archive(const std::string& dataPath, const std::string& keyPath, const std::vector<ArchiveEntry>& entries,
                   bool withHeads, uint32_t start = 0);
bool write_archive(const std::string& dataPath, const std::string& keyPath, const ArchiveImage& image,
                   size_t keyExtra = 0);

// A language table: one "KEY:##text##" line per pair (CR LF line ends).
std::string lng_text(const std::vector<std::pair<std::string, std::string>>& entries);
bool write_lng(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// Lines joined with CR LF; with finalBreak the last line ends with one too.
std::string script_text(const std::vector<std::string>& lines, bool finalBreak = true);
bool write_script(const std::string& path, const std::vector<std::string>& lines, bool finalBreak = true);

}  // namespace testdata
