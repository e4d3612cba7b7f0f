/*
 * Passes single values between callers and the settings store, all under one key. Null names and
 * null destinations are turned away before the store is called. Numbers and binary data are read
 * straight into the caller's memory, while strings go through a local buffer so that they can be
 * checked and terminated first.
 */
#include "base/registry.h"

#include <cstring>

#include "platform/sys/settings.h"

const char* const registryKeyPath = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

namespace {

void read_value(const char* name, void* destination, uint32_t size) {
  if (name == nullptr || destination == nullptr) return;
  uint32_t capacity = size;
  plat::settings::read_value(registryKeyPath, name, destination, &capacity);
}

}  // namespace

void write_registry_dword(const char* name, uint32_t value) {
  if (name == nullptr) return;
  plat::settings::write_value(registryKeyPath, name, plat::settings::ValueType::Dword, &value, sizeof value);
}

void write_registry_string(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  // The terminating zero is stored too, so "abc" takes 4 bytes.
  const uint32_t size = static_cast<uint32_t>(std::strlen(text)) + 1;
  plat::settings::write_value(registryKeyPath, name, plat::settings::ValueType::String, text, size);
}

void write_registry_binary(const char* name, const void* data, uint32_t size) {
  // Null data is accepted only with size 0, which stores an empty value.
  if (name == nullptr || (data == nullptr && size != 0)) return;
  plat::settings::write_value(registryKeyPath, name, plat::settings::ValueType::Binary, data, size);
}

void read_registry_dword(const char* name, uint32_t* destination) {
  read_value(name, destination, sizeof *destination);
}

void read_registry_string(const char* name, char* destination) {
  if (name == nullptr || destination == nullptr) return;
  // The stored bytes need not end in a zero (a value of another type, or an edited store); the
  // destination is always left terminated, and 256 bytes without a zero do not fit.
  char buffer[REGISTRY_STRING_SIZE];
  uint32_t size = REGISTRY_STRING_SIZE;
  if (!plat::settings::read_value(registryKeyPath, name, buffer, &size)) return;
  // Keeps the scan and the copy below within the buffer.
  if (size > REGISTRY_STRING_SIZE) return;
  if (std::memchr(buffer, 0, size) == nullptr) {
    if (size == REGISTRY_STRING_SIZE) return;
    // Three bytes "abc" become four; an empty value becomes an empty string.
    buffer[size++] = 0;
  }
  std::memcpy(destination, buffer, size);
}

void read_registry_binary(const char* name, void* destination, uint32_t size) { read_value(name, destination, size); }
