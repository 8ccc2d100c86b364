// Whether a display answers, asked before the toolkit connects: display names, the sockets they
// lead to, and the reply of servers that answer, hang up, say nothing or take nothing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/gtk/display_choice.h"
#include "platform/desktop/gtk/display_probe.h"
#include "support/eventually.h"
#include "support/sockets/socket_server.h"

namespace vesk::desktop::gtk {
namespace {

// One display name and what parsing it must give. An empty parsed means the name has to be
// refused; local is then not compared, so its value in those rows carries no weight.
struct NameCase {
  const char* name;
  std::optional<X11DisplayName> parsed;
  bool local;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. A failing row is then reported by its display name instead of as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class X11NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(X11NameTest, TakesTheNameApart) {
  const NameCase& c = GetParam();
  const auto parsed = parse_x11_display(c.name);
  ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
  // The assertion above has made both sides agree, so this leaves only the refused names; below it
  // both optionals hold a value.
  if (!parsed) return;
  EXPECT_EQ(parsed->protocol, c.parsed->protocol);
  EXPECT_EQ(parsed->host, c.parsed->host);
  EXPECT_EQ(parsed->number, c.parsed->number);
  // Locality comes from protocol and host together: "tcp/:2" has no host, like ":79", yet is not
  // local, while "unix:3" and "unix/:4" both are.
  EXPECT_EQ(parsed->local(), c.local);
}

// A screen suffix is dropped (":0.1" gives number 0) and the brackets of an IPv6 host are stripped
// ("[::1]:5" gives "::1"). Among the refused names, ":3x" shows that digits must run to the end or
// to a dot, and ":99999999999" that a number too large for 32 bits is refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Names, X11NameTest,
    ::testing::Values(NameCase{":79", X11DisplayName{"", "", 79}, true},
                      NameCase{":0.1", X11DisplayName{"", "", 0}, true},
                      NameCase{"unix:3", X11DisplayName{"", "unix", 3}, true},
                      NameCase{"unix/:4", X11DisplayName{"unix", "", 4}, true},
                      NameCase{"localhost:10.0", X11DisplayName{"", "localhost", 10}, false},
                      NameCase{"tcp/localhost:2", X11DisplayName{"tcp", "localhost", 2}, false},
                      NameCase{"tcp/:2", X11DisplayName{"tcp", "", 2}, false},
                      NameCase{"[::1]:5", X11DisplayName{"", "::1", 5}, false},
                      // Names it leaves to the toolkit.
                      NameCase{"", std::nullopt, false}, NameCase{"79", std::nullopt, false},
                      NameCase{":", std::nullopt, false}, NameCase{":x", std::nullopt, false},
                      NameCase{":3x", std::nullopt, false},
                      NameCase{":99999999999", std::nullopt, false},
                      NameCase{"host::0", std::nullopt, false},
                      NameCase{"/tmp/launch-a/org.x:0", std::nullopt, false}));

// Turns a Unix socket address back into text that can be compared. It reads the bytes as
// sockaddr_un without looking at the family, so callers may pass Unix addresses only.
std::string unix_path(const SocketAddress& s) {
  const auto* address = reinterpret_cast<const sockaddr_un*>(&s.address);
  // The address length counts the header before sun_path as well; taking that off leaves the bytes
  // used by the name. For "/tmp/.X11-unix/X79" that is 19: 18 characters and a zero, which ends a
  // file path but starts an abstract name.
  const std::size_t length = s.length - offsetof(sockaddr_un, sun_path);
  // An abstract name as '@' and the name; a path without its terminating zero.
  if (length > 0 && address->sun_path[0] == '\0')
    return "@" + std::string(address->sun_path + 1, length - 1);
  // The length is unsigned, so without the check an address with no name would wrap round to a
  // huge count.
  return std::string(address->sun_path, length > 0 ? length - 1 : 0);
}

// The order of the two sockets is part of the contract, since a probe goes on to the next one when
// the first refuses.
TEST(DisplayAddressTest, AnX11DisplayHereIsItsAbstractSocketThenItsFile) {
  const DisplayAddress address = x11_address(":79");
  EXPECT_EQ(address.protocol, DisplayProtocol::x11);
  ASSERT_EQ(address.sockets.size(), 2u);
  EXPECT_EQ(unix_path(address.sockets[0]), "@/tmp/.X11-unix/X79");
  EXPECT_EQ(unix_path(address.sockets[1]), "/tmp/.X11-unix/X79");
}

// TCP displays listen at 6000 plus the display number, so display 5 is port 6005.
TEST(DisplayAddressTest, AnX11DisplayElsewhereIsItsTcpPort) {
  const DisplayAddress address = x11_address("localhost:5");
  // Without this the loop below would pass on an empty list, having checked nothing.
  ASSERT_FALSE(address.sockets.empty());
  // One host name can resolve to several addresses, IPv4 and IPv6 mixed, so each must carry the
  // port.
  for (const SocketAddress& s : address.sockets) {
    const auto family = s.address.ss_family;
    ASSERT_TRUE(family == AF_INET || family == AF_INET6);
    // The port is read through the structure of its own family, and is in network byte order until
    // ntohs.
    const in_port_t port = family == AF_INET
                               ? reinterpret_cast<const sockaddr_in*>(&s.address)->sin_port
                               : reinterpret_cast<const sockaddr_in6*>(&s.address)->sin6_port;
    EXPECT_EQ(ntohs(port), 6005);
  }
  // A name that does not parse leads to no socket at all.
  EXPECT_TRUE(x11_address("host::0").sockets.empty());
}

// A relative name is joined to the runtime folder, while an absolute path is used as it stands,
// though a runtime folder still has to be set.
TEST(DisplayAddressTest, AWaylandDisplayIsAPathOrANameInTheRuntimeFolder) {
  const DisplayAddress relative = wayland_address("wayland-9", "/run/user/7");
  EXPECT_EQ(relative.protocol, DisplayProtocol::wayland);
  ASSERT_EQ(relative.sockets.size(), 1u);
  EXPECT_EQ(unix_path(relative.sockets[0]), "/run/user/7/wayland-9");
  const DisplayAddress path = wayland_address("/tmp/w/wayland-9", "/run/user/7");
  ASSERT_EQ(path.sockets.size(), 1u);
  EXPECT_EQ(unix_path(path.sockets[0]), "/tmp/w/wayland-9");
  // Without a runtime folder the toolkit tries nothing, a path included.
  EXPECT_TRUE(wayland_address("wayland-9", nullptr).sockets.empty());
  EXPECT_TRUE(wayland_address("wayland-9", "").sockets.empty());
  EXPECT_TRUE(wayland_address("/tmp/w/wayland-9", nullptr).sockets.empty());
  // These 201 characters do not fit into sun_path, which holds 108 bytes on Linux. The result is
  // no socket, not a shortened path that could name another one.
  EXPECT_TRUE(wayland_address("/" + std::string(200, 'w'), "/run/user/7").sockets.empty());
}

// Servers in a folder of their own.
class DisplayProbeTest : public ::testing::Test {
 protected:
  // Each test gets a new folder, so socket files cannot collide between tests or parallel runs.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-probe-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, hence the writable buffer and
    // the copy into dir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw when a file cannot be removed, so cleanup
    // does not fail a test.
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Builds an address with exactly one socket, at an absolute path, then overwrites the protocol.
  // That lets the X11 question be put to a server in the test's folder, where x11_address would
  // lead to the fixed X11 socket names.
  DisplayAddress at(const std::string& path, DisplayProtocol protocol) const {
    DisplayAddress address = wayland_address(path, dir_.c_str());
    address.protocol = protocol;
    return address;
  }

 private:
  std::string dir_;
};

TEST_F(DisplayProbeTest, OnlyADisplayThatTakesTheConnectionAndSaysNothingIsSilent) {
  using test::SocketServer;
  SocketServer answers(path("answers"), SocketServer::Manner::answers);
  SocketServer hangs_up(path("hangs-up"), SocketServer::Manner::hangs_up);
  SocketServer silent(path("silent"), SocketServer::Manner::silent);
  // This server listens but leaves connections in its queue; once the queue is full, a further
  // connection cannot complete.
  SocketServer full(path("full"), SocketServer::Manner::never_accepts);
  ASSERT_TRUE(answers.ok() && hangs_up.ok() && silent.ok() && full.ok());
  // The descriptors must stay open until the probe is done, because they are what keeps the queue
  // full.
  const std::vector<int> queued = test::fill_backlog(path("full"));
  ASSERT_FALSE(queued.empty());

  // All at once, so that the whole probe takes one patience, not one each.
  const std::vector<Reply> replies = probe_displays({
      at(path("answers"), DisplayProtocol::x11),
      at(path("silent"), DisplayProtocol::x11),
      at(path("hangs-up"), DisplayProtocol::wayland),
      at(path("nobody"), DisplayProtocol::wayland),
      at(path("full"), DisplayProtocol::x11),
      at(path("silent"), DisplayProtocol::wayland),
  });
  for (int fd : queued) close(fd);
  // Replies come in the order of the addresses. Hanging up counts as an answer, since something
  // reacted; a path with no socket is unknown; a full queue is as silent as a server that accepts
  // and says nothing.
  const std::vector<Reply> expected = {Reply::answered, Reply::silent, Reply::answered,
                                       Reply::unknown,  Reply::silent, Reply::silent};
  EXPECT_EQ(replies, expected);
  // The silent one did take both connections: it was asked, and kept quiet.
  EXPECT_TRUE(test::eventually([&] { return silent.accepted() == 2; }, std::chrono::seconds(10)));
}

TEST_F(DisplayProbeTest, ASocketThatRefusesLeadsToTheNextOne) {
  using test::SocketServer;
  SocketServer answers(path("answers"), SocketServer::Manner::answers);
  ASSERT_TRUE(answers.ok());
  DisplayAddress address = at(path("nobody"), DisplayProtocol::x11);
  // The address now holds two sockets, first one nobody listens on, then the answering one, so an
  // answer proves that the probe moved on.
  address.sockets.push_back(at(path("answers"), DisplayProtocol::x11).sockets.front());
  EXPECT_EQ(probe_displays({address}), std::vector<Reply>{Reply::answered});
  EXPECT_EQ(answers.accepted(), 1);
  // Nothing to ask: no reply to wait for.
  EXPECT_EQ(probe_displays({DisplayAddress{}}), std::vector<Reply>{Reply::unknown});
  EXPECT_TRUE(probe_displays({}).empty());
}

TEST_F(DisplayProbeTest, OnlyDisplaysTheToolkitWouldTryAreAsked) {
  using test::SocketServer;
  SocketServer silent(path("silent"), SocketServer::Manner::silent);
  ASSERT_TRUE(silent.ok());
  // A named string, so that the characters behind c_str() outlive the environment built from them.
  // It ends in a slash, which does not matter: repeated slashes in a path count as one.
  const std::string folder = path("");
  DisplayEnvironment environment{
      .wayland_display = "silent", .runtime_dir = folder.c_str(), .gdk_backend = "x11"};
  // GDK_BACKEND keeps the toolkit off Wayland: asking would only cost the patience.
  const DisplaySilence skipped = find_silent_displays(environment);
  // The server really is silent, as the second half shows with the same socket; false here
  // therefore means it was not asked.
  EXPECT_FALSE(skipped.wayland);
  EXPECT_FALSE(skipped.x11);
  // The star admits the remaining backends after x11, so Wayland becomes a candidate again.
  environment.gdk_backend = "x11,*";
  const DisplaySilence asked = find_silent_displays(environment);
  EXPECT_TRUE(asked.wayland);
  EXPECT_FALSE(asked.x11);  // not named
}

}  // namespace
}  // namespace vesk::desktop::gtk
