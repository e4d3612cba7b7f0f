// What the client's files share inside the library.
#pragma once

#include <cstddef>
#include <cstdint>

// Posts a negative input event for the menu dispatcher once no other event waits (at most 30 s),
// naming the next menu first when `nextMenu` is given; false when the event could not be posted.
bool post_forum_event(int32_t event, const char* nextMenu = nullptr);
// `netMessage` becomes the text (cut to its field).
void set_net_message(const char* text);
// Asks the lobby screens to redraw (input event 3 when none waits).
void redraw_forum_screen();
// A text copied from a received field of `size` bytes: it ends within the field and within `out`.
void copy_field(char* out, size_t outSize, const char* field, size_t size);

// Copies the current message's payload into a record of its type (cut or zero-filled to its size).
template <class Record, class Client>
Record take(Client& client) {
  Record record;
  client.GetPayload(&record, sizeof record);
  return record;
}
