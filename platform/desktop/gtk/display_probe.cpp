#include "platform/desktop/gtk/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vesk::desktop::gtk {

namespace {

using Clock = std::chrono::steady_clock;

// How soon a connection refused for a full backlog is tried again: the toolkit's own connect
// would wait there, so a display that stays that way is as silent as one that never answers.
constexpr auto kRetryAfterFullBacklog = std::chrono::milliseconds(50);

std::optional<SocketAddress> unix_socket(const std::string& path, bool abstract) {
  SocketAddress out;
  auto* address = reinterpret_cast<sockaddr_un*>(&out.address);
  address->sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  // A path keeps its terminating zero; an abstract name has its leading zero instead.
  if (offset + path.size() + (abstract ? 0 : 1) > sizeof address->sun_path) return std::nullopt;
  std::memcpy(address->sun_path + offset, path.data(), path.size());
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                      (abstract ? 0 : 1));
  return out;
}

void add_tcp_sockets(const X11DisplayName& name, std::vector<SocketAddress>& sockets) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_family = name.protocol == "inet"    ? AF_INET
                    : name.protocol == "inet6" ? AF_INET6
                                               : AF_UNSPEC;
  const std::string host = name.host.empty() ? "localhost" : name.host;
  const std::string port = std::to_string(6000 + name.number);
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress s;
    std::memcpy(&s.address, a->ai_addr, a->ai_addrlen);
    s.length = a->ai_addrlen;
    sockets.push_back(s);
  }
  freeaddrinfo(found);
}

// The first request of each protocol, in this machine's byte order (which each request names or
// assumes): X11's connection setup with no authorization (a server that wants one answers with
// a refusal, which is an answer), Wayland's sync on the display object.
std::vector<std::uint8_t> first_request(DisplayProtocol protocol) {
  std::vector<std::uint8_t> bytes(12, 0);
  if (protocol == DisplayProtocol::x11) {
    const std::uint16_t major = 11;
    bytes[0] = std::endian::native == std::endian::little ? 'l' : 'B';
    std::memcpy(&bytes[2], &major, sizeof major);
  } else {
    const std::uint32_t words[3] = {1, 12u << 16, 2};  // object 1, size 12 and opcode 0, new id 2
    std::memcpy(bytes.data(), words, sizeof words);
  }
  return bytes;
}

// One display's probe: a non-blocking connection through its sockets in turn.
class Attempt {
 public:
  explicit Attempt(const DisplayAddress& display)
      : display_(display), request_(first_request(display.protocol)) {}
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;
  ~Attempt() { close_socket(); }

  void start(Clock::time_point now) { connect_next(now); }

  bool settled() const { return state_ == State::answered || state_ == State::refused; }

  // What the probe waits for now: an event on the socket, or (fd -1) the time to try again.
  pollfd wanted() const {
    switch (state_) {
      case State::connecting:
      case State::sending:
        return {fd_, POLLOUT, 0};
      case State::waiting:
        return {fd_, POLLIN, 0};
      default:
        return {-1, 0, 0};
    }
  }
  std::optional<Clock::time_point> retry_at() const {
    if (state_ == State::backlog_full) return retry_at_;
    return std::nullopt;
  }

  void on_event(short revents, Clock::time_point now) {
    if (revents == 0) return;
    if (state_ == State::connecting) {
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      if (error == EINPROGRESS) return;
      if (error != 0) {
        close_socket();
        ++next_;
        connect_next(now);
        return;
      }
      state_ = State::sending;
    }
    if (state_ == State::sending) {
      send_rest();
      return;
    }
    // Any byte, an end of file or an error: the server has acted, and the toolkit will not wait.
    if (state_ == State::waiting) answer();
  }

  void on_time(Clock::time_point now) {
    if (state_ == State::backlog_full && now >= retry_at_) connect_next(now);
  }

  Reply reply() const {
    switch (state_) {
      case State::answered:
        return Reply::answered;
      case State::refused:
        return Reply::unknown;
      default:
        return Reply::silent;
    }
  }

 private:
  enum class State { connecting, backlog_full, sending, waiting, answered, refused };

  void connect_next(Clock::time_point now) {
    close_socket();
    for (; next_ < display_.sockets.size(); ++next_) {
      const SocketAddress& s = display_.sockets[next_];
      fd_ = socket(s.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd_ < 0) continue;
      if (connect(fd_, reinterpret_cast<const sockaddr*>(&s.address), s.length) == 0) {
        state_ = State::sending;
        send_rest();
        return;
      }
      if (errno == EINPROGRESS) {
        state_ = State::connecting;
        return;
      }
      if (errno == EAGAIN) {
        // A local socket whose backlog is full: this one, again, a little later.
        close_socket();
        state_ = State::backlog_full;
        retry_at_ = now + kRetryAfterFullBacklog;
        return;
      }
      close_socket();
    }
    state_ = State::refused;
  }

  void send_rest() {
    while (sent_ < request_.size()) {
      const ssize_t n =
          send(fd_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {
        answer();  // the server closed the connection
        return;
      }
      sent_ += static_cast<std::size_t>(n);
    }
    state_ = State::waiting;
  }

  void answer() {
    close_socket();
    state_ = State::answered;
  }

  void close_socket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  const DisplayAddress& display_;
  const std::vector<std::uint8_t> request_;
  std::size_t next_ = 0;  // the socket tried now
  int fd_ = -1;
  State state_ = State::refused;
  std::size_t sent_ = 0;
  Clock::time_point retry_at_{};
};

}  // namespace

std::optional<X11DisplayName> parse_x11_display(const std::string& name) {
  // A path names a socket of its own; the probe leaves such names to the toolkit.
  if (name.empty() || name.front() == '/') return std::nullopt;
  X11DisplayName out;
  std::string rest = name;
  if (const auto slash = rest.rfind('/'); slash != std::string::npos) {
    out.protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  out.host = rest.substr(0, colon);
  // "host::0" is DECnet.
  if (!out.host.empty() && out.host.back() == ':') return std::nullopt;
  if (out.host.size() >= 2 && out.host.front() == '[' && out.host.back() == ']')
    out.host = out.host.substr(1, out.host.size() - 2);
  const std::string number = rest.substr(colon + 1);
  const char* digits = number.c_str();
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(digits, &end, 10);
  if (errno != 0 || n > 65535 - 6000) return std::nullopt;
  // The screen after the number matters not to where the display listens.
  if (*end != '\0' && *end != '.') return std::nullopt;
  out.number = static_cast<int>(n);
  return out;
}

DisplayAddress x11_address(const std::string& display) {
  DisplayAddress out{.protocol = DisplayProtocol::x11, .sockets = {}};
  const auto name = parse_x11_display(display);
  if (!name) return out;
  if (name->local()) {
    // The order the X client library tries them in.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(name->number);
    for (const bool abstract : {true, false}) {
      if (auto s = unix_socket(path, abstract)) out.sockets.push_back(*s);
    }
  } else {
    add_tcp_sockets(*name, out.sockets);
  }
  return out;
}

DisplayAddress wayland_address(const std::string& name, const char* runtime_dir) {
  DisplayAddress out{.protocol = DisplayProtocol::wayland, .sockets = {}};
  // The toolkit's Wayland library tries no socket at all without a runtime folder, even for a
  // path.
  if (runtime_dir == nullptr || *runtime_dir == '\0') return out;
  const std::string path =
      !name.empty() && name.front() == '/' ? name : std::string(runtime_dir) + "/" + name;
  if (auto s = unix_socket(path, false)) out.sockets.push_back(*s);
  return out;
}

std::vector<Reply> probe_displays(const std::vector<DisplayAddress>& displays,
                                  std::chrono::milliseconds patience) {
  const auto start = Clock::now();
  const auto deadline = start + patience;
  std::vector<std::unique_ptr<Attempt>> attempts;
  for (const DisplayAddress& d : displays) {
    attempts.push_back(std::make_unique<Attempt>(d));
    attempts.back()->start(start);
  }
  const auto all_settled = [&] {
    return std::all_of(attempts.begin(), attempts.end(),
                       [](const auto& a) { return a->settled(); });
  };
  std::vector<pollfd> fds(attempts.size());
  for (auto now = start; !all_settled() && now < deadline; now = Clock::now()) {
    auto wake = deadline;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
      fds[i] = attempts[i]->wanted();
      if (auto at = attempts[i]->retry_at()) wake = std::min(wake, *at);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(wait, 0)));
    if (ready < 0 && errno != EINTR) break;
    now = Clock::now();
    for (std::size_t i = 0; i < attempts.size(); ++i) {
      if (ready > 0 && fds[i].fd >= 0) attempts[i]->on_event(fds[i].revents, now);
      attempts[i]->on_time(now);
    }
  }
  std::vector<Reply> replies;
  for (const auto& a : attempts) replies.push_back(a->reply());
  return replies;
}

}  // namespace vesk::desktop::gtk
