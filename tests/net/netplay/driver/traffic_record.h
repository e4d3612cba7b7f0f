// The driver's record of the messages that crossed each connection, by the seat at its other end
// and by type: how many were sent and received and a CRC-32 over their payloads in order, so two
// machines' records of one connection can be compared.
#pragma once

#include <cstdint>
#include <string>

namespace netplay {

// Counts a message handed to the pipe of `connection` (the transport's tap).
void record_sent(int32_t connection, uint16_t type, const void* payload, uint32_t size);
// Counts a message received over `connection`, before the game's receiver sees it.
void record_received(int connection, int type, const uint8_t* payload, uint32_t size);

// The record as text, one line a direction, peer seat and type:
//   sent <own seat> <peer seat> <type> <count> <crc>    received <peer seat> <own seat> <type> ...
// the refused messages of each connection: refused <peer seat> <own seat> <count>; and the battle
// messages this seat sent: battle <own seat> <count>.
std::string traffic_text();

// The battle messages sent and received so far.
long battle_messages();

}  // namespace netplay
