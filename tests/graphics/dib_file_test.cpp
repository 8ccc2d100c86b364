// Writing a bitmap file: what may be replaced, what the new file keeps of the old one, and the
// temporary files of the all-or-nothing replacement.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "graphics/export/dib.h"
#include "graphics/export/replace_target.h"
#include "support/files.h"
#include "support/programs/privileges.h"

namespace vesk::test {
namespace {

namespace fs = std::filesystem;

void put_file(const std::string& path, const std::string& bytes, mode_t mode) {
  { std::ofstream(path, std::ios::binary) << bytes; }
  ::chmod(path.c_str(), mode);
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The process umask as the kernel reports it, read without changing it.
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 0;
}

// Runs `body` in a child process and gives its exit status (-1 when it did not exit).
int in_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DibFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vesk-dib-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    raster::Bitmap bitmap(7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) bitmap.set(x, y, static_cast<raster::Pixel>(0x102030 * (x + y)));
    block_ = bitmap_to_dib(bitmap);
    ASSERT_TRUE(block_);
    // What a new file of this picture holds.
    const std::string reference = path("reference.bmp");
    ASSERT_TRUE(write_dib_file(block_, reference));
    picture_ = file_bytes(reference);
    fs::remove(reference);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool save(const std::string& name) const { return write_dib_file(block_, name); }
  std::vector<std::string> temp_files() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with(kTempFilePrefix))
        found.push_back(entry.path().filename());
    return found;
  }

  std::string dir_;
  std::optional<std::vector<std::uint8_t>> block_;
  std::string picture_;
};

TEST_F(DibFileTest, OnlyARegularFileOrNoneIsReplaced) {
  put_file(path("plain.bmp"), "old", 0644);
  put_file(path("read-only.bmp"), "old", 0444);
  fs::create_directory(path("folder"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path("socket").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A device node of our own (the null device's numbers), where the caller may make one.
  const bool have_device = ::mknod(path("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

  const struct {
    const char* name;
    bool written;
    int error;
    mode_t type;  // what stays at the name
  } cases[] = {
      {"new.bmp", true, 0, S_IFREG},
      {"plain.bmp", true, 0, S_IFREG},
      {"read-only.bmp", false, EACCES, S_IFREG},
      {"folder", false, EISDIR, S_IFDIR},
      {"fifo", false, EINVAL, S_IFIFO},
      {"socket", false, EINVAL, S_IFSOCK},
      {"device", false, EINVAL, S_IFCHR},
      {"missing/new.bmp", false, ENOENT, 0},
      {"", false, ENOENT, 0},
  };
  for (const auto& c : cases) {
    if (std::string(c.name) == "device" && !have_device) continue;
    const std::string target = *c.name ? path(c.name) : std::string();
    errno = 0;
    EXPECT_EQ(save(target), c.written) << c.name;
    if (!c.written) EXPECT_EQ(errno, c.error) << c.name;
    struct stat st {};
    if (c.type != 0) {
      ASSERT_EQ(::lstat(target.c_str(), &st), 0) << c.name;
      EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.name;
    }
    if (c.written) EXPECT_EQ(file_bytes(target), picture_) << c.name;
  }
  EXPECT_EQ(file_bytes(path("read-only.bmp")), "old");
  EXPECT_EQ(mode_of(path("read-only.bmp")), 0444u);
  EXPECT_TRUE(temp_files().empty());
  ::close(sock);
}

TEST_F(DibFileTest, SymbolicLinksAreFollowedAndKept) {
  fs::create_directory(path("real"));
  put_file(path("real/target.bmp"), "old", 0640);
  const struct {
    const char* link;
    const char* points_to;
    const char* written;  // the file that gets the picture, or null when the save fails
  } cases[] = {
      {"relative.bmp", "real/target.bmp", "real/target.bmp"},
      {"absolute.bmp", nullptr, "real/target.bmp"},
      {"chain.bmp", "relative.bmp", "real/target.bmp"},
      {"dangling.bmp", "real/new.bmp", "real/new.bmp"},
      {"to-folder", "real", nullptr},
      {"loop-a", "loop-b", nullptr},
      {"loop-b", "loop-a", nullptr},
  };
  for (const auto& c : cases) {
    const std::string to = c.points_to ? c.points_to : path("real/target.bmp");
    ASSERT_EQ(::symlink(to.c_str(), path(c.link).c_str()), 0) << c.link;
  }
  for (const auto& c : cases) {
    if (c.written) {
      fs::remove(path(c.written));
      put_file(path("real/target.bmp"), "old", 0640);
    }
    EXPECT_EQ(save(path(c.link)), c.written != nullptr) << c.link;
    EXPECT_TRUE(fs::is_symlink(path(c.link))) << c.link << ": the link was replaced";
    if (c.written) {
      EXPECT_EQ(file_bytes(path(c.written)), picture_) << c.link;
      EXPECT_FALSE(fs::is_symlink(path(c.written))) << c.link;
    }
  }
  EXPECT_EQ(mode_of(path("real/target.bmp")), 0640u);
  EXPECT_TRUE(temp_files().empty());
}

TEST_F(DibFileTest, ANewFileTakesTheOldOnesModeOrTheUmasks) {
  const mode_t umask_now = current_umask();
  const struct {
    const char* name;
    mode_t old_mode;  // 0: no file before
    mode_t new_mode;
  } cases[] = {
      {"private.bmp", 0600, 0600},
      {"group.bmp", 0640, 0640},
      {"shared.bmp", 0666, 0666},
      {"exec.bmp", 0750, 0750},
      {"odd.bmp", 0206, 0206},
      {"setuid.bmp", 04755, 0755},
      {"fresh.bmp", 0, static_cast<mode_t>(0666 & ~umask_now)},
  };
  for (const auto& c : cases) {
    if (c.old_mode != 0) put_file(path(c.name), "old", c.old_mode);
    ASSERT_TRUE(save(path(c.name))) << c.name;
    EXPECT_EQ(mode_of(path(c.name)), c.new_mode) << c.name;
  }
  EXPECT_EQ(current_umask(), umask_now);
}

TEST_F(DibFileTest, OwnerAndGroupAreKeptWhereTheCallerMaySetThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  put_file(path("theirs.bmp"), "old", 0640);
  ASSERT_EQ(::chown(path("theirs.bmp").c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
  ASSERT_TRUE(save(path("theirs.bmp")));
  struct stat st {};
  ASSERT_EQ(::stat(path("theirs.bmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kUnprivilegedUser);
  EXPECT_EQ(st.st_gid, kUnprivilegedGroup);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DibFileTest, AFileTheCallerMayNotWriteIsLeftAlone) {
  // Someone else's file in a folder everyone may write: the caller could rename over it, but
  // may not write it.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  put_file(path("root.bmp"), "old", 0644);
  const int status = in_child([&] {
    if (::geteuid() == 0 && !become_unprivileged_user()) return 2;
    // Not root: the file is not ours unless this test made it as this user.
    struct stat st {};
    ::stat(path("root.bmp").c_str(), &st);
    if (st.st_uid == ::geteuid()) return 3;
    return save(path("root.bmp")) ? 1 : 0;
  });
  if (status == 3) GTEST_SKIP() << "needs root to act as another user";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_bytes(path("root.bmp")), "old");
  EXPECT_TRUE(temp_files().empty());
}

TEST_F(DibFileTest, AWriteThatFailsLeavesNoTemporaryFile) {
  put_file(path("kept.bmp"), "old", 0644);
  // A file size limit makes the write fail midway.
  const int status = in_child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    if (save(path("kept.bmp"))) return 1;
    return errno == EFBIG ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_bytes(path("kept.bmp")), "old");
  EXPECT_TRUE(temp_files().empty());
}

TEST_F(DibFileTest, StaleTemporaryFilesOfAKilledSaveAreRemovedNextTime) {
  // A process id that is certainly gone: a child that has ended.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const auto name = [](long pid, const char* tail) {
    return std::string(kTempFilePrefix) + std::to_string(pid) + "-" + tail;
  };
  const long hour = 60 * 60;
  const struct {
    std::string name;
    long age_seconds;
    bool directory;
    bool removed;
  } cases[] = {
      {name(gone, "0123abcd"), 2 * hour, false, true},         // killed save, long ago
      {name(gone, "0123abce"), 0, false, false},               // may still be written
      {name(1, "0123abcf"), 2 * hour, false, false},           // its process lives
      {name(1, "0123abd0"), 49 * hour, false, true},           // a day old: the id was reused
      {name(::getpid(), "0123abd1"), 2 * hour, false, false},  // this process's own
      {name(gone, "0123abd2"), 2 * hour, true, false},         // not a file
      {name(gone, "notours!"), 2 * hour, false, false},        // not our name
      {std::string(kTempFilePrefix) + "x-0123abd3", 2 * hour, false, false},
      {"other-0123abd4", 49 * hour, false, false},
  };
  const auto now = std::chrono::system_clock::now();
  for (const auto& c : cases) {
    if (c.directory)
      fs::create_directory(path(c.name));
    else
      put_file(path(c.name), "partial", 0600);
    const auto then =
        std::chrono::system_clock::to_time_t(now - std::chrono::seconds(c.age_seconds));
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path(c.name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  // Another user's file of our name is not ours to remove.
  const std::string theirs = name(gone, "0123abd5");
  put_file(path(theirs), "partial", 0600);
  const bool have_theirs =
      ::chown(path(theirs).c_str(), kUnprivilegedUser, kUnprivilegedGroup) == 0 &&
      ::geteuid() != kUnprivilegedUser;
  const auto then = std::chrono::system_clock::to_time_t(now - std::chrono::hours(2));
  const timespec times[2] = {{then, 0}, {then, 0}};
  ::utimensat(AT_FDCWD, path(theirs).c_str(), times, 0);

  ASSERT_TRUE(save(path("picture.bmp")));
  for (const auto& c : cases) EXPECT_EQ(!fs::exists(path(c.name)), c.removed) << c.name;
  if (have_theirs) EXPECT_TRUE(fs::exists(path(theirs)));
}

TEST_F(DibFileTest, SavingNeverChangesTheProcessUmask) {
  // Another thread reads the umask all along; a save that set it to 0, even for a moment,
  // would let a file created meanwhile come out world-writable.
  const mode_t umask_now = current_umask();
  std::atomic<bool> saving{true};
  std::atomic<int> changes{0};
  std::thread watcher([&] {
    while (saving.load()) {
      const std::string probe = path("probe");
      const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
      struct stat st {};
      ::fstat(fd, &st);
      ::close(fd);
      ::unlink(probe.c_str());
      if ((st.st_mode & 0777) != (0666 & ~umask_now)) changes.fetch_add(1);
    }
  });
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(save(path("picture.bmp")));
  saving.store(false);
  watcher.join();
  EXPECT_EQ(changes.load(), 0);
  EXPECT_EQ(current_umask(), umask_now);
}

}  // namespace
}  // namespace vesk::test
