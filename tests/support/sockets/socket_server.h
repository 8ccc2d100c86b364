#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test {

// A stand-in for a display server on a Unix socket, behaving as a test asks: it may answer each
// connection's first request, hang up, say nothing for ever, or never even take connections.
class SocketServer {
 public:
  enum class Manner {
    answers,        // reads the first bytes and writes one back
    hangs_up,       // closes each connection at once
    silent,         // takes each connection and keeps it, saying nothing
    never_accepts,  // listens with the smallest backlog and takes nothing
  };

  // `path` is a file's path, or with a leading '@' an abstract name. The socket file is
  // removed when the server goes. ok() is false when the address could not be bound (in use).
  SocketServer(const std::string& path, Manner manner);
  ~SocketServer();
  SocketServer(const SocketServer&) = delete;
  SocketServer& operator=(const SocketServer&) = delete;

  bool ok() const { return listener_ >= 0; }
  // How many connections it has taken so far.
  int accepted() const { return accepted_.load(); }

 private:
  void serve();

  std::string path_;
  Manner manner_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};  // a pipe: writing to it ends serve()
  std::atomic<int> accepted_{0};
  std::vector<int> kept_;
  std::thread thread_;
};

// Fills the backlog of a server that never accepts: connects until a connection is refused for
// a full backlog. The connections made are kept open by the returned descriptors.
std::vector<int> fill_backlog(const std::string& path);

// A display number whose X11 sockets (the abstract one and the file in /tmp/.X11-unix) are
// free, from `first` on; -1 when none of a hundred is.
int free_x11_display_number(int first);

}  // namespace vesk::test
