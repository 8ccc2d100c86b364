/*
 * Listens on a Unix socket and treats its clients in one chosen manner, from a thread that polls
 * the listener together with a stop pipe. The destructor writes to that pipe and joins the thread
 * before it closes any descriptor, so the thread never polls a closed one and kept_ needs no lock.
 * Without a thread, connections simply wait in the backlog, which fill_backlog uses up from the
 * client's side.
 */
#include "support/sockets/socket_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace vesk::test {

namespace {

// `path` as an address: a leading '@' makes it abstract.
socklen_t unix_address(const std::string& path, sockaddr_un& address) {
  // The zeroes supply both the leading null byte of an abstract name and the terminator of a path.
  address = {};
  address.sun_family = AF_UNIX;
  const bool abstract = !path.empty() && path.front() == '@';
  const std::string name = abstract ? path.substr(1) : path;
  const std::size_t offset = abstract ? 1 : 0;
  if (offset + name.size() + 1 > sizeof address.sun_path) return 0;
  std::memcpy(address.sun_path + offset, name.data(), name.size());
  // An abstract name is exactly as long as the length says, so a counted terminator would become
  // part of it. Both "@ab" and "ab" add 3 bytes: null, a, b for the first and a, b, null for the
  // second.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                (abstract ? 0 : 1));
}

bool bound(const std::string& path, int backlog, int& fd) {
  sockaddr_un address;
  const socklen_t length = unix_address(path, address);
  fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (length == 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(fd, backlog) != 0) {
    close(fd);
    fd = -1;
    return false;
  }
  return true;
}

}  // namespace

SocketServer::SocketServer(const std::string& path, Manner manner) : path_(path), manner_(manner) {
  // After a failed bind listener_ is -1, which is what ok() reports.
  if (!bound(path, manner == Manner::never_accepts ? 0 : 16, listener_)) return;
  if (manner == Manner::never_accepts) return;
  if (pipe2(stop_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this] { serve(); });
}

SocketServer::~SocketServer() {
  if (thread_.joinable()) {
    const char stop = 0;
    (void)!write(stop_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : kept_) close(fd);
  for (int fd : stop_)
    if (fd >= 0) close(fd);
  if (listener_ >= 0) {
    close(listener_);
    if (path_.front() != '@') unlink(path_.c_str());
  }
}

void SocketServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Atomic because the test's thread reads it while this one runs.
    ++accepted_;
    switch (manner_) {
      case Manner::answers: {
        char request[12];
        (void)!read(connection, request, sizeof request);
        const char reply = 1;
        (void)!write(connection, &reply, 1);
        kept_.push_back(connection);
        break;
      }
      case Manner::hangs_up:
        close(connection);
        break;
      default:
        kept_.push_back(connection);
        break;
    }
  }
}

std::vector<int> fill_backlog(const std::string& path) {
  std::vector<int> connections;
  sockaddr_un address;
  const socklen_t length = unix_address(path, address);
  for (int i = 0; i < 64; ++i) {
    // Non-blocking, so that a full backlog makes connect fail at once instead of waiting for an
    // accept that never comes.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      close(fd);
      break;
    }
    connections.push_back(fd);
  }
  return connections;
}

int free_x11_display_number(int first) {
  for (int n = first; n < first + 100; ++n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    struct stat file;
    // lstat does not follow links, so even a dangling link counts as a display number in use.
    if (lstat(path.c_str(), &file) == 0) continue;
    int fd = -1;
    // Binding is the test for the abstract name, which is free again once the socket is closed.
    if (!bound("@" + path, 1, fd)) continue;
    close(fd);
    return n;
  }
  return -1;
}

}  // namespace vesk::test
