// The login request (type 8): the game's id and version, and the running program file's last write
// time (as FILETIME) and CRC-32, by which the server decides whether an update is due.
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/netforum_client.h"
#include "platform/sys/paths.h"

namespace {

constexpr uint32_t kLoginRequestType = 8;
// FILETIME counts 100 ns steps from 1601-01-01; Unix time from 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

}  // namespace

void program_version(const std::string& path, uint64_t* fileTime, uint32_t* crc) {
  *fileTime = 0;
  *crc = 0;
  std::vector<uint8_t> bytes;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !plat::read_file(path, bytes)) return;
  *fileTime = kFileTimeUnixEpoch + static_cast<uint64_t>(info.st_mtim.tv_sec) * 10'000'000ull +
              static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  uLong sum = crc32(0, Z_NULL, 0);
  size_t at = 0;
  while (at < bytes.size()) {  // zlib takes 32-bit lengths
    const auto n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
    sum = crc32(sum, bytes.data() + at, n);
    at += n;
  }
  *crc = static_cast<uint32_t>(sum);
}

int CNetForumClient::SendLoginRequest() {
  forum::LoginRequest request{};
  request.six = 6;
  std::memcpy(request.gameId, "GH2", 3);
  std::memcpy(request.version, "1.00", 4);
  uint64_t fileTime = 0;
  uint32_t crc = 0;
  program_version(forumCalls.programPath(), &fileTime, &crc);
  request.fileTime[0] = static_cast<uint32_t>(fileTime);
  request.fileTime[1] = static_cast<uint32_t>(fileTime >> 32);
  request.crc = crc;
  return Send(&request, sizeof request, kLoginRequestType);
}
