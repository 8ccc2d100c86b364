#include "support/programs/privileges.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/programs/run_program.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> as_unprivileged_user() {
  return {"setpriv", "--reuid=" + std::to_string(kUnprivilegedUser),
          "--regid=" + std::to_string(kUnprivilegedGroup), "--clear-groups"};
}

// The files of the shared libraries `program` loads, as the loader finds them for it.
std::vector<std::string> loaded_libraries(const std::string& program, std::string& errors) {
  const ProgramRun ldd = run_program({"ldd", program});
  if (ldd.status != 0)
    errors = "ldd " + program + ": " + (ldd.status == -1 ? "cannot run" : ldd.output + ldd.errors);
  std::vector<std::string> files;
  std::istringstream lines(ldd.output);
  for (std::string line; std::getline(lines, line);) {
    // "libname.so.1 => /path/libname.so.1 (0x...)"
    const auto arrow = line.find("=> /");
    if (arrow == std::string::npos) continue;
    const auto end = line.find(" (", arrow);
    files.push_back(line.substr(arrow + 3, end == std::string::npos ? end : end - arrow - 3));
  }
  return files;
}

// Of `files`, those the unprivileged user cannot read.
std::vector<std::string> unreadable_for_unprivileged_user(const std::vector<std::string>& files,
                                                          std::string& errors) {
  auto argv = as_unprivileged_user();
  argv.insert(argv.end(), {"sh", "-c", "for f; do test -r \"$f\" || echo \"$f\"; done", "sh"});
  argv.insert(argv.end(), files.begin(), files.end());
  const ProgramRun probe = run_program(argv);
  if (probe.status != 0)
    errors = "setpriv: " + (probe.status == -1 ? "cannot run" : probe.output + probe.errors);
  std::vector<std::string> out;
  std::istringstream lines(probe.output);
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

// The sanitizers' options, whose `suppressions=` entries name files the program reads.
constexpr const char* kSanitizerOptions[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS",
                                             "TSAN_OPTIONS"};

// The files that the sanitizers' options of this process name.
std::vector<std::string> sanitizer_files() {
  std::vector<std::string> files;
  for (const char* name : kSanitizerOptions) {
    const char* options = std::getenv(name);
    if (options == nullptr) continue;
    std::istringstream entries(options);
    for (std::string entry; std::getline(entries, entry, ':');)
      if (entry.starts_with("suppressions=") && entry.size() > 13)
        files.push_back(entry.substr(13));
  }
  return files;
}

// A folder the unprivileged user may enter but not change, holding a copy of a program and of
// what it reads at its start (the libraries it loads, the sanitizers' suppressions) wherever
// that user cannot read them (a build tree inside a private folder), and a scratch folder of
// that user's own; removed with everything in it.
class UnprivilegedCopy {
 public:
  explicit UnprivilegedCopy(const std::string& program) {
    std::string pattern = (fs::temp_directory_path() / "vesk-unprivileged-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a folder in " + fs::temp_directory_path().string();
      return;
    }
    folder_ = pattern;
    std::error_code error;
    const auto readable_and_runnable = fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec;
    fs::permissions(folder_, readable_and_runnable, error);
    const fs::path libraries = folder_ / "lib";
    const fs::path scratch = folder_ / "tmp";
    fs::create_directory(libraries, error);
    if (!error) fs::permissions(libraries, readable_and_runnable, error);
    if (!error) fs::create_directory(scratch, error);
    if (error || ::chown(scratch.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0) {
      error_ = "cannot prepare " + folder_.string();
      return;
    }
    std::vector<std::string> needed = loaded_libraries(program, error_);
    if (!error_.empty()) return;
    const std::vector<std::string> options = sanitizer_files();
    needed.insert(needed.end(), options.begin(), options.end());
    needed.push_back(program);
    for (const std::string& file : unreadable_for_unprivileged_user(needed, error_)) {
      if (copies_.contains(file)) continue;
      const bool option = std::find(options.begin(), options.end(), file) != options.end();
      const fs::path name = fs::path(file).filename();
      const fs::path to = file == program ? folder_ / name
                          : option        ? folder_ / ("option-" + name.string())
                                          : libraries / name;
      fs::copy_file(file, to, error);
      if (!error) fs::permissions(to, readable_and_runnable, error);
      if (error) {
        error_ = "cannot copy " + file + " to " + to.string() + ": " + error.message();
        return;
      }
      copies_[file] = to.string();
    }
    program_ = copies_.contains(program) ? copies_[program] : program;
  }
  ~UnprivilegedCopy() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  UnprivilegedCopy(const UnprivilegedCopy&) = delete;
  UnprivilegedCopy& operator=(const UnprivilegedCopy&) = delete;

  // Why the copy could not be made, or "".
  const std::string& error() const { return error_; }
  const std::string& program() const { return program_; }
  // What the program runs with: its copied libraries before those of its run path, the
  // sanitizers' options naming the copies, the scratch folder as its temporary folder.
  std::vector<std::string> environment() const {
    std::string libraries = (folder_ / "lib").string();
    if (const char* earlier = std::getenv("LD_LIBRARY_PATH"); earlier && *earlier)
      libraries += std::string(":") + earlier;
    std::vector<std::string> changes = {"LD_LIBRARY_PATH=" + libraries, "TMPDIR=" + scratch()};
    for (const char* name : kSanitizerOptions) {
      const char* options = std::getenv(name);
      if (options == nullptr) continue;
      std::string changed = options;
      for (const auto& [file, copy] : copies_) {
        const std::string entry = "suppressions=" + file;
        for (auto at = changed.find(entry); at != std::string::npos;
             at = changed.find(entry, at + 1))
          if (at + entry.size() == changed.size() || changed[at + entry.size()] == ':')
            changed.replace(at, entry.size(), "suppressions=" + copy);
      }
      changes.push_back(std::string(name) + "=" + changed);
    }
    return changes;
  }
  std::string scratch() const { return (folder_ / "tmp").string(); }

 private:
  fs::path folder_;
  std::string program_;
  std::map<std::string, std::string> copies_;  // file: its copy
  std::string error_;
};

}  // namespace

bool become_unprivileged_user() {
  if (::geteuid() != 0) return false;
  return ::setgroups(0, nullptr) == 0 &&
         ::setresgid(kUnprivilegedGroup, kUnprivilegedGroup, kUnprivilegedGroup) == 0 &&
         ::setresuid(kUnprivilegedUser, kUnprivilegedUser, kUnprivilegedUser) == 0 &&
         ::geteuid() == kUnprivilegedUser;
}

void rerun_as_unprivileged_user() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::error_code error;
  const std::string program = fs::read_symlink("/proc/self/exe", error).string();
  ASSERT_FALSE(error) << "cannot find this test program: " << error.message();

  const UnprivilegedCopy copy(program);
  ASSERT_EQ(copy.error(), "") << "this test must run as an unprivileged user, and cannot";
  auto rerun = as_unprivileged_user();
  // Started in a folder of its own: the current one may be closed to that user.
  rerun.insert(rerun.end(), {"env", "--chdir=" + copy.scratch(), copy.program(),
                             "--gtest_filter=" + name, "--gtest_color=no"});
  // The child writes no report of its own over this process's.
  auto environment = copy.environment();
  environment.push_back("GTEST_OUTPUT");
  const ProgramRun child = run_program(rerun, environment, std::chrono::minutes(5));
  const std::string shown = "as an unprivileged user:\n" + child.output + child.errors;
  ASSERT_EQ(child.status, 0) << shown;
  // A skip there would leave the check undone: that fails here.
  EXPECT_EQ(child.output.find("[  SKIPPED ] " + name), std::string::npos) << shown;
  EXPECT_NE(child.output.find("[       OK ] " + name), std::string::npos) << shown;
}

}  // namespace vesk::test
