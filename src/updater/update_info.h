// UpdateInfo: the 1024-byte record in the shared memory "UpdateData" that the game fills before it
// starts the updater. Little-endian; the texts are zero-terminated code page 1252 paths.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline constexpr const char* kUpdateShmName = "UpdateData";
inline constexpr size_t kUpdateInfoSize = 1024;
inline constexpr size_t kUpdatePathSize = 256;

struct UpdateInfo {
  int32_t Type;               // record version; always 1
  char EP[kUpdatePathSize];   // full path of the game program to start again
  char PP[kUpdatePathSize];   // the game folder, without final backslash
  char UFP[kUpdatePathSize];  // the update file: PP + "\gh2.zip"
  int32_t UseZip;             // 1: UFP is an archive to unpack into PP; 0: a program file replacing EP
  int32_t Init;               // 0 when written; the updater sets 1 once it has taken the record over
  uint8_t reserved[244];
};

static_assert(sizeof(UpdateInfo) == kUpdateInfoSize);
static_assert(offsetof(UpdateInfo, Type) == 0);
static_assert(offsetof(UpdateInfo, EP) == 4);
static_assert(offsetof(UpdateInfo, PP) == 260);
static_assert(offsetof(UpdateInfo, UFP) == 516);
static_assert(offsetof(UpdateInfo, UseZip) == 772);
static_assert(offsetof(UpdateInfo, Init) == 776);
static_assert(offsetof(UpdateInfo, reserved) == 780);
static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

// Copies the record out of (or into) shared memory; memcpy keeps it safe for any alignment.
inline void update_info_read(const void* mem, UpdateInfo& out) { std::memcpy(&out, mem, sizeof out); }
inline void update_info_write(void* mem, const UpdateInfo& in) { std::memcpy(mem, &in, sizeof in); }

inline int32_t update_info_init(const void* mem) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(mem) + offsetof(UpdateInfo, Init), sizeof v);
  return v;
}
inline void update_info_set_init(void* mem, int32_t v) {
  std::memcpy(static_cast<uint8_t*>(mem) + offsetof(UpdateInfo, Init), &v, sizeof v);
}

// A path field as text: up to its first zero byte, never past the field (the writer is another
// program, so a missing terminator must not run into the next field).
inline std::string update_info_text(const char (&field)[kUpdatePathSize]) {
  const void* end = std::memchr(field, 0, kUpdatePathSize);
  size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : kUpdatePathSize;
  return std::string(field, n);
}
// Stores a text into a path field, cut to fit with its terminator.
inline void update_info_set_text(char (&field)[kUpdatePathSize], std::string_view text) {
  size_t n = text.size() < kUpdatePathSize - 1 ? text.size() : kUpdatePathSize - 1;
  std::memset(field, 0, kUpdatePathSize);
  std::memcpy(field, text.data(), n);
}
