#pragma once
// An ordinary user for a check of file permissions: the tests run as root in CI, where no
// permission would ever refuse anything.

namespace testing_support {

// The user the process becomes when it runs as root.
inline constexpr unsigned unprivileged_user = 65534;  // nobody

// Makes the process the unprivileged user, its group and no other groups, when it runs as root; an
// ordinary user stays who it is. Only async-signal-safe calls, so that a child may call it between
// fork and exec. False when the system refuses the change.
bool become_unprivileged();

}  // namespace testing_support
