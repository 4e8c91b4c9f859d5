#pragma once
// The programs that the end-to-end tests start: this build's own, unless the environment names
// others. The ARM64 run of the same tests (tests/e2e_aarch64) names its qemu launchers so, and the
// sanitizer build's run (tests/e2e_sanitize) that build's programs: ZORBL_E2E_PROGRAM for the
// editor, ZORBL_E2E_CRASHING_PROGRAM for the program that crashes on purpose. An empty value names
// none.

namespace testing_support {

// The editor: ZORBL_E2E_PROGRAM, or the build's zorbl-edit.
const char* edit_program();

// The program named by the environment's `variable`, or `built` where it names none.
const char* program_named_by(const char* variable, const char* built);

}  // namespace testing_support
