// Plain host sockets, outside the layer, for peers that do what the layer does not offer, and the
// host's interface addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nettest {

// A TCP socket connected to the dotted address and port, its receive buffer made small first when
// asked; -1 (and a failure) when that fails.
int host_socket_connected_to(const std::string& address, uint16_t port, int receiveBuffer = 0);
// Closes a host socket with a linger time of 0, so that its peer sees a reset.
void reset_host_socket(int fd);
// Reads `n` bytes from a host socket in reads of at most `piece` bytes; fewer when it ends first.
std::string host_read(int fd, size_t n, size_t piece);
void close_host_socket(int fd);
// The IPv4 addresses of the host's interfaces that are up and not loopback ones, in the host's order.
std::vector<std::string> interface_addresses();

}  // namespace nettest
