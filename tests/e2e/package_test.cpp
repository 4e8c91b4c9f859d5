// The Debian package as `make package` makes it: built with CPack from this build's configuration,
// its file list read with dpkg-deb, and installed into a throwaway root with dpkg and removed
// again. The machine's own package database is never touched.

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::file_contents;

// The program at build/zorbl-edit sits next to the build's CPack configuration.
const fs::path build_dir = fs::path(ZORBL_EDIT_BINARY).parent_path();
// examples/zorbl.cfg sits in the source tree.
const fs::path source_dir = fs::path(ZORBL_SAMPLE_CFG).parent_path().parent_path();

const std::string installed_program = "./usr/bin/zorbl-edit";
// The manual page is installed compressed, as man-db and Debian expect it.
const std::string installed_man_page = "./usr/share/man/man6/zorbl-edit.6.gz";
const std::string installed_completion = "./usr/share/bash-completion/completions/zorbl-edit";
// The terms (in Debian's machine-readable form, the MIT licence's text in it), what changed, and the
// same in Debian's changelog form.
const std::string installed_copyright = "./usr/share/doc/zorbl-edit/copyright";
const std::string installed_news = "./usr/share/doc/zorbl-edit/NEWS.md";
// The user's README, and beside it, under docs/, the pictures it shows, copies of the source's.
const std::string installed_readme = "./usr/share/doc/zorbl-edit/README.md";
const std::string installed_pictures = "./usr/share/doc/zorbl-edit/docs/";
const std::string installed_changelog = "./usr/share/doc/zorbl-edit/changelog.gz";
#if ZORBL_STATIC_PROGRAM
const std::string installed_lintian_override = "./usr/share/lintian/overrides/zorbl-edit";
#endif

struct CommandResult {
  int status = -1;     // the exit code; -1 when the command could not run or was killed
  std::string output;  // standard output and standard error together
};

// Runs a program found on PATH with these arguments, without a shell.
CommandResult run(const std::vector<std::string>& command) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  CommandResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (!directory.empty() && ::access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// One entry of `dpkg-deb -c`: "-rwxr-xr-x root/root 138808 2026-01-01 00:00 ./usr/bin/zorbl-edit".
struct ArchiveEntry {
  std::string mode;
  std::string owner;
  std::string path;
};

std::vector<ArchiveEntry> archive_entries(const std::string& listing) {
  std::vector<ArchiveEntry> entries;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    ArchiveEntry entry;
    std::string size, date, time;
    if (fields >> entry.mode >> entry.owner >> size >> date >> time >> entry.path) entries.push_back(entry);
  }
  return entries;
}

// The package is made once and read by every test. ctest makes it before them, in the folder that
// ZORBL_PACKAGE_DIR names (making it strips and packs the program: seconds for a sanitizer build);
// the test program run by hand makes its own, once, in a temporary folder.
class Package : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { made_here_.reset(); }

  void SetUp() override {
    if (!on_path("dpkg-deb")) ZORBL_SKIP_LACKING("dpkg-deb, which makes the Debian package");
    fs::path out;
    std::string made_output;
    if (const char* given = std::getenv("ZORBL_PACKAGE_DIR"); given != nullptr && *given != '\0') {
      out = given;
      made_output = "(made by ctest's fixture package_made: see its output)";
    } else {
      if (!on_path("cpack")) ZORBL_SKIP_LACKING("cpack on PATH, which makes the package");
      const fs::path config = build_dir / "CPackConfig.cmake";
      ASSERT_TRUE(fs::exists(config)) << config << " is missing: the build has no package configuration";
      if (!made_here_) {
        made_here_.emplace();
        made_ = run(
            {"cpack", "-G", "DEB", "--config", config.string(), "-B", (made_here_->path() / "out").string()});
      }
      ASSERT_EQ(made_.status, 0) << made_.output;
      out = made_here_->path() / "out";
      made_output = made_.output;
    }
    ASSERT_TRUE(fs::is_directory(out)) << out << " holds no package";
    for (const auto& entry : fs::directory_iterator(out)) {
      if (entry.path().extension() == ".deb") {
        ASSERT_TRUE(deb_.empty()) << "more than one package: " << deb_ << " and " << entry.path();
        deb_ = entry.path();
      }
    }
    ASSERT_FALSE(deb_.empty()) << "cpack made no .deb:\n" << made_output;
  }

  std::string field(const std::string& name) const {
    CommandResult result = run({"dpkg-deb", "--field", deb_.string(), name});
    EXPECT_EQ(result.status, 0) << result.output;
    while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
    return result.output;
  }

  // The package this program made itself, when ctest made none.
  static inline std::optional<testing_support::TempDir> made_here_;
  static inline CommandResult made_;

  testing_support::TempDir work_;
  fs::path deb_;
};

TEST_F(Package, HoldsExactlyTheProgramItsManualPageCompletionAndDocuments) {
  const CommandResult listing = run({"dpkg-deb", "--contents", deb_.string()});
  ASSERT_EQ(listing.status, 0) << listing.output;

  std::set<std::string> files;
  std::vector<std::string> pictures;
  for (const ArchiveEntry& entry : archive_entries(listing.output)) {
    EXPECT_EQ(entry.owner, "root/root") << entry.path;
    if (entry.mode[0] == 'd') {
      EXPECT_EQ(entry.mode, "drwxr-xr-x") << entry.path;
      continue;
    }
    if (entry.path.starts_with(installed_pictures)) {
      pictures.push_back(entry.path);
      continue;
    }
    files.insert(entry.path);
    if (entry.path == installed_program) {
      EXPECT_EQ(entry.mode, "-rwxr-xr-x");
    } else if (entry.path == installed_man_page || entry.path == installed_completion) {
      EXPECT_EQ(entry.mode, "-rw-r--r--");
    }
  }
  std::set<std::string> expected = {installed_program,   installed_man_page, installed_completion,
                                    installed_copyright, installed_news,     installed_changelog,
                                    installed_readme};
#if ZORBL_STATIC_PROGRAM
  expected.insert(installed_lintian_override);
#endif
  EXPECT_EQ(files, expected) << listing.output;

  // The page in the package is the one of the source tree.
  const fs::path unpacked = work_.path() / "unpacked";
  const CommandResult extracted = run({"dpkg-deb", "--extract", deb_.string(), unpacked.string()});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  const CommandResult page = run({"gzip", "-dc", (unpacked / installed_man_page).string()});
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_EQ(page.output, file_contents(source_dir / "docs" / "zorbl-edit.6"));
  EXPECT_EQ(file_contents(unpacked / installed_completion),
            file_contents(source_dir / "completions" / "zorbl-edit"));
  // Each picture the README shows is there, and is the source's; no link of it leads out of the folder.
  const std::string readme = file_contents(unpacked / installed_readme);
  const std::regex link(R"((!?)\[[^\]\n]*\]\(([^)\n]*)\))");
  std::size_t shown = 0;
  for (auto match = std::sregex_iterator(readme.begin(), readme.end(), link); match != std::sregex_iterator();
       ++match) {
    const std::string target = (*match)[2];
    if (target.starts_with('#') || target.find("://") != std::string::npos) continue;
    EXPECT_EQ((*match)[1], "!") << "a link to " << target << ", which the package does not hold";
    EXPECT_TRUE(fs::is_regular_file(unpacked / "usr/share/doc/zorbl-edit" / target)) << target;
    ++shown;
  }
  EXPECT_EQ(shown, pictures.size()) << "the package's pictures are the README's";
  for (const std::string& picture : pictures) {
    const std::string name = picture.substr(installed_pictures.size());
    EXPECT_EQ(file_contents(unpacked / picture), file_contents(source_dir / "docs" / name)) << picture;
  }

  EXPECT_EQ(field("Package"), "zorbl-edit");
  // The version is the one the build gives the program, and the package's name says it.
  EXPECT_EQ(field("Version"), ZORBL_VERSION);
  EXPECT_EQ(deb_.filename().string().rfind("zorbl-edit_" ZORBL_VERSION "_", 0), 0u) << deb_;
  EXPECT_EQ(field("Section"), "utils");
  EXPECT_NE(field("Maintainer").find('@'), std::string::npos);
#if ZORBL_STATIC_PROGRAM
  // Linked statically, the program loads no library: the package depends on no other.
  EXPECT_EQ(field("Depends"), "");
#else
  EXPECT_NE(field("Depends").find("libc6"), std::string::npos);
#endif
}

// The documents say whose the program is and what the release changed: the copyright names the MIT
// licence and each library linked into the program; the changelog's newest entry is this version's.
TEST_F(Package, NamesItsLicenceItsPartsAndThisVersionsChanges) {
  const fs::path unpacked = work_.path() / "unpacked";
  const CommandResult extracted = run({"dpkg-deb", "--extract", deb_.string(), unpacked.string()});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  const std::string copyright = file_contents(unpacked / installed_copyright);
  EXPECT_EQ(
      copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  for (const char* named :
       {"Copyright: 2026 the zorbl-edit developers\nLicense: Expat\n",
        "Permission is hereby granted, free of charge", "GNU C Library", "License: LGPL-2.1+\n", "libstdc++",
        "libgcc", "License: GPL-3+ with GCC-exception-3.1\n", "zorbl-edit-" ZORBL_VERSION "-source.tar.gz"}) {
    EXPECT_NE(copyright.find(named), std::string::npos) << "the copyright does not name " << named;
  }
  EXPECT_EQ(file_contents(unpacked / installed_news), file_contents(source_dir / "NEWS.md"));
  const CommandResult changelog = run({"gzip", "-dc", (unpacked / installed_changelog).string()});
  ASSERT_EQ(changelog.status, 0) << changelog.output;
  EXPECT_EQ(changelog.output.rfind("zorbl-edit (" ZORBL_VERSION ") unstable; urgency=medium\n\n  * ", 0), 0u)
      << changelog.output;
}

#if ZORBL_STATIC_PROGRAM
// Debian's own checks of the package as it is released (the static program) find nothing: no error,
// no warning, not even a piece of information (the one override, of what lintian takes the static
// program for, says why). The sanitizer build's package is no download.
TEST_F(Package, PassesLintian) {
  if (!on_path("lintian")) ZORBL_SKIP_LACKING("lintian");
  const CommandResult checked = run({"lintian", "--info", "--fail-on", "error,warning,info", deb_.string()});
  std::string findings;
  std::istringstream lines(checked.output);
  for (std::string line; std::getline(lines, line);) {
    // Said when root runs it (as CI does), about the run, not the package.
    if (line != "running with root privileges is not recommended!") findings += line + "\n";
  }
  EXPECT_EQ(checked.status, 0) << findings;
  EXPECT_EQ(findings, "");
}
#endif

#if ZORBL_STATIC_PROGRAM
// The ELF program headers of a 64-bit executable, or nothing where the file is not one.
std::vector<Elf64_Phdr> program_headers(const std::string& image) {
  Elf64_Ehdr header;
  if (image.size() < sizeof header) return {};
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return {};
  std::vector<Elf64_Phdr> headers(header.e_phnum);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::size_t at = header.e_phoff + i * header.e_phentsize;
    if (at + sizeof(Elf64_Phdr) > image.size()) return {};
    std::memcpy(&headers[i], image.data() + at, sizeof(Elf64_Phdr));
  }
  return headers;
}

// The program in the package runs without the dynamic loader (no interpreter is named), so no
// shared library is loaded at its start; and it is position-independent, so its addresses are
// randomised as a PIE's are.
TEST_F(Package, ProgramIsStaticAndPositionIndependent) {
  const fs::path unpacked = work_.path() / "unpacked";
  const CommandResult extracted = run({"dpkg-deb", "--extract", deb_.string(), unpacked.string()});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  const std::string image = file_contents(unpacked / installed_program);
  const std::vector<Elf64_Phdr> headers = program_headers(image);
  ASSERT_FALSE(headers.empty()) << "not a 64-bit ELF program";
  for (const Elf64_Phdr& h : headers) EXPECT_NE(h.p_type, static_cast<Elf64_Word>(PT_INTERP));
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  EXPECT_EQ(header.e_type, ET_DYN);
}
#endif

// dpkg with --root keeps its database, its log and the files under the throwaway root. The
// libraries the program depends on are not in that empty database, hence --force-depends. A root
// of one's own needs no privilege, but dpkg asks for it unless told otherwise (--force-not-root),
// so any user runs the same check; root ignores the flag.
TEST_F(Package, InstallsAndRemovesCleanly) {
  if (!on_path("dpkg")) ZORBL_SKIP_LACKING("dpkg");

  const fs::path root = work_.path() / "root";
  const fs::path admin = root / "var/lib/dpkg";
  for (const char* directory : {"info", "updates", "triggers"}) fs::create_directories(admin / directory);
  testing_support::write_file_contents(admin / "status", "");
  testing_support::write_file_contents(admin / "available", "");
  fs::create_directories(root / "var/log");
  const std::vector<std::string> dpkg = {"dpkg", "--force-not-root", "--root=" + root.string(),
                                         "--log=" + (root / "var/log/dpkg.log").string()};
  auto with = [&dpkg](std::vector<std::string> arguments) {
    std::vector<std::string> command = dpkg;
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  };

  const CommandResult installed = run(with({"--force-depends", "--install", deb_.string()}));
  ASSERT_EQ(installed.status, 0) << installed.output;
  EXPECT_TRUE(fs::is_regular_file(root / installed_program));
  EXPECT_TRUE(fs::is_regular_file(root / installed_man_page));
  EXPECT_TRUE(fs::is_regular_file(root / installed_completion));
  const CommandResult status = run(with({"--status", "zorbl-edit"}));
  EXPECT_NE(status.output.find("Status: install ok installed"), std::string::npos) << status.output;

  const CommandResult removed = run(with({"--remove", "zorbl-edit"}));
  ASSERT_EQ(removed.status, 0) << removed.output;
  // Nothing is left outside dpkg's own database and log, not even the empty directories.
  std::string left;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().filename() != "var") left += entry.path().string() + "\n";
  }
  EXPECT_EQ(left, "");
  const CommandResult after = run(with({"--status", "zorbl-edit"}));
  EXPECT_EQ(after.output.find("install ok installed"), std::string::npos) << after.output;
}

}  // namespace

// The manual names the program's version where it names one (its title line and --version), and
// that version is the build's.
TEST(ManualPage, NamesTheProgramsVersion) {
  const std::string page = file_contents(source_dir / "docs" / "zorbl-edit.6");
  const std::regex named(R"(zorbl\\-edit ([0-9][0-9.]*[0-9]))");
  std::vector<std::string> versions;
  for (auto match = std::sregex_iterator(page.begin(), page.end(), named); match != std::sregex_iterator();
       ++match) {
    versions.push_back((*match)[1]);
  }
  ASSERT_GE(versions.size(), 2u) << "the title line and --version name no version";
  for (const std::string& version : versions) EXPECT_EQ(version, ZORBL_VERSION);
  const std::size_t title = page.find("\n.TH ");
  ASSERT_NE(title, std::string::npos);
  EXPECT_NE(page.substr(title, page.find('\n', title + 1) - title).find("\"zorbl\\-edit " ZORBL_VERSION "\""),
            std::string::npos);
}

// The manual page sets without a single warning of groff's, every warning switched on.
TEST(ManualPage, SetsWithoutWarnings) {
  if (!on_path("groff")) ZORBL_SKIP_LACKING("groff (Debian groff-base)");
  const CommandResult set =
      run({"groff", "-man", "-ww", "-z", (source_dir / "docs" / "zorbl-edit.6").string()});
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.output, "");
}
