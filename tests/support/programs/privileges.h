#pragma once

// Tests whose outcome depends on who runs them. Root passes every permission check, so a check
// that a forbidden write fails proves nothing as root; a check that a file keeps another user's
// owner can run only as root. CI runs as root: there both kinds run, the first as `nobody`.

#include <sys/types.h>

namespace vesk::test {

// The user and group root's tests act as when they must not be root.
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// For a forked child of a root process: gives up root for good (supplementary groups, group,
// user). False when the process is not root or a step failed.
bool become_unprivileged_user();

// For a test that must run unprivileged in a process with threads (where a forked child may not
// drop privileges safely): runs this one test again in a new process of this test program as
// `nobody` and reports its outcome here, a failure with the child's output. The child runs from a
// copy of the program, and of the libraries it loads and the sanitizers' suppressions files,
// wherever `nobody` cannot read them (a build tree or clone in a private folder), with a
// temporary folder of its own; the copies go afterwards. When
// the child cannot run or skips, the test fails: the check it stands for would be left undone.
// Called only as root: `if (::geteuid() == 0) return rerun_as_unprivileged_user();`.
void rerun_as_unprivileged_user();

}  // namespace vesk::test
