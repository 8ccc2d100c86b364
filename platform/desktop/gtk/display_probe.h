#pragma once

// Whether a display answers at all, asked before the toolkit connects to it: the toolkit's own
// connection waits for ever on a server that accepts it and then says nothing.

#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vesk::desktop::gtk {

// How long a display may take to answer a new connection before it counts as unusable.
inline constexpr std::chrono::seconds kDisplayPatience{5};

enum class DisplayProtocol { x11, wayland };

// One socket a display may listen on.
struct SocketAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
};

// Where a display listens: the sockets the toolkit's connection tries, in its order.
struct DisplayAddress {
  DisplayProtocol protocol = DisplayProtocol::x11;
  std::vector<SocketAddress> sockets;
};

// An X11 display name, [protocol/][host]:number[.screen], taken apart.
struct X11DisplayName {
  std::string protocol;  // empty unless given ("unix", "tcp", "inet", "inet6")
  std::string host;      // empty or "unix" for this machine's own sockets, unless a protocol is
  int number = 0;

  // Whether the display is reached through this machine's own sockets rather than TCP.
  bool local() const {
    return protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"));
  }
};

// Nullopt for a name the probe does not know how to reach (a socket path, DECnet, no number).
std::optional<X11DisplayName> parse_x11_display(const std::string& name);

// The sockets of an X11 display: on this machine the abstract socket, then the file in
// /tmp/.X11-unix; elsewhere TCP port 6000 + number at each address of the host. None for a name
// the probe cannot reach.
DisplayAddress x11_address(const std::string& display);
// The socket of a Wayland display: `name` itself when it is a path, else in `runtime_dir`;
// none without a runtime folder.
DisplayAddress wayland_address(const std::string& name, const char* runtime_dir);

enum class Reply {
  answered,  // it answered its protocol's first request, or closed the connection
  silent,    // it took (or is still taking) the connection and said nothing in time
  unknown,   // no socket took the connection: the toolkit's own attempt fails at once too
};

// Connects to every display at once, sends each its protocol's first request (one the server
// answers immediately) and waits for a byte back: until each has answered or refused, or
// `patience` has passed. One reply per display, in order.
std::vector<Reply> probe_displays(const std::vector<DisplayAddress>& displays,
                                  std::chrono::milliseconds patience = kDisplayPatience);

}  // namespace vesk::desktop::gtk
