// Reading the client's records: a text must end within its field, and a record is copied out of
// the payload before its fields are read.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace nfserver {

// The text of a field of `size` bytes: false when no zero ends it within the field.
inline bool field_text(const char* field, size_t size, std::string* out) {
  const void* end = std::memchr(field, 0, size);
  if (!end) return false;
  out->assign(field, static_cast<const char*>(end));
  return true;
}

template <class Record>
Record record_at(const void* payload) {
  Record r;
  std::memcpy(&r, payload, sizeof r);
  return r;
}

// Copies a text into a field, cut to the field's size minus one and zero-filled behind it.
template <size_t N>
void put_text(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

}  // namespace nfserver
