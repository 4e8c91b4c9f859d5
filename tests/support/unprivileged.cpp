#include "tests/support/unprivileged.hpp"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

bool become_unprivileged() {
  if (::geteuid() != 0) return true;
  const uid_t user = unprivileged_user;
  const gid_t group = unprivileged_user;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
      ::setresuid(user, user, user) != 0) {
    return false;
  }
  // A change of user makes /proc/self unreadable to the process itself; it is wanted readable.
  ::prctl(PR_SET_DUMPABLE, 1);
  return true;
}

}  // namespace testing_support
