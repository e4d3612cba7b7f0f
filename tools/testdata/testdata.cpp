/*
 * Builds archive, language and script files in memory and hands the finished bytes to the
 * platform's file writer. An archive is first laid out as an image of data bytes and key records,
 * which a caller may alter before it is written as a pair of files. The text builders are likewise
 * separate from their writers, so the same content can be had without a file.
 */
#include "testdata/testdata.h"

#include "platform/sys/paths.h"

namespace testdata {

namespace {
void put32(std::vector<uint8_t>& out, int32_t v) {
  // Shifting the unsigned value keeps negative numbers exact: -1 becomes four 0xFF bytes.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> entry_head(const std::string& tag) {
  std::vector<uint8_t> head(10, ' ');
  // Longer tags are cut at nine characters, which keeps the last byte free for the NUL.
  for (size_t i = 0; i < tag.size() && i < 9; ++i) head[i] = static_cast<uint8_t>(tag[i]);
  head[9] = 0;
  return head;
}

ArchiveImage build_archive(const std::vector<ArchiveEntry>& entries, bool withHeads, uint32_t start) {
  ArchiveImage image;
  image.data.assign(start, 0);
  for (const ArchiveEntry& e : entries) {
    if (!e.present) {
      // An absent entry still takes a key record, so later entries keep their index.
      image.keys.push_back({-1, 0});
      continue;
    }
    // The key is taken before anything is appended, so it points at the head if there is one. With
    // heads, start 32 and payloads of 5 and 7 bytes, the keys are (32, 5) and (47, 7).
    image.keys.push_back({static_cast<int32_t>(image.data.size()), static_cast<int32_t>(e.payload.size())});
    if (withHeads) {
      const std::vector<uint8_t> head = entry_head(e.tag);
      image.data.insert(image.data.end(), head.begin(), head.end());
    }
    image.data.insert(image.data.end(), e.payload.begin(), e.payload.end());
  }
  return image;
}

std::vector<uint8_t> key_bytes(const std::vector<RawKey>& keys, size_t extra) {
  std::vector<uint8_t> out;
  for (const RawKey& k : keys) {
    put32(out, k.offset);
    put32(out, k.length);
  }
  // An `extra` that is no multiple of 8 leaves a broken record at the end of the key file.
  out.insert(out.end(), extra, 0xA5);
  return out;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return plat::write_file(path, bytes.data(), bytes.size());
}

bool write_archive(const std::string& dataPath, const std::string& keyPath, const ArchiveImage& image,
                   size_t keyExtra) {
  // The data file goes first; if that fails, the key file is not attempted.
  return write_bytes(dataPath, image.data) && write_bytes(keyPath, key_bytes(image.keys, keyExtra));
}

bool write_archive(const std::string& dataPath, const std::string& keyPath, const std::vector<ArchiveEntry>& entries,
                   bool withHeads, uint32_t start) {
  return write_archive(dataPath, keyPath, build_archive(entries, withHeads, start));
}

std::string lng_text(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out;
  // Pairs keep their order and duplicates, and nothing is escaped: key A with text b gives A:##b##
  // and a line end.
  for (const auto& [key, text] : entries) out += key + ":##" + text + "##\r\n";
  return out;
}

bool write_lng(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string text = lng_text(entries);
  return plat::write_file(path, text.data(), text.size());
}

std::string script_text(const std::vector<std::string>& lines, bool finalBreak) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    // An empty list gives empty text even with finalBreak.
    if (finalBreak || i + 1 < lines.size()) out += "\r\n";
  }
  return out;
}

bool write_script(const std::string& path, const std::vector<std::string>& lines, bool finalBreak) {
  const std::string text = script_text(lines, finalBreak);
  return plat::write_file(path, text.data(), text.size());
}

}  // namespace testdata
