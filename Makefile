# zorbl-edit: `make` builds, `make run` starts it on a sample game directory (both need only CMake,
# Ninja and a C++20 compiler), `make check` builds the normal build and runs its tests (the quick
# loop: it installs nothing), `make test` installs what the tests need and runs every test in a
# normal build (once more as an ordinary user: `make test-unprivileged`) and in a sanitizer build,
# every fuzz target briefly and the build without the tests' dependencies; `make fuzz` runs the
# fuzz targets for longer (FUZZ_SECONDS each), `make bench` the benchmarks. `make install PREFIX=...`
# installs it, `make package` makes the Debian package in build/, `make screenshots` draws docs/*.svg.
# `make windows` cross-builds the Windows program with mingw-w64, `make windows-package` its zip;
# `make test-windows` (part of `make test`) runs its tests under wine. `make aarch64` cross-builds
# the ARM64 program with g++-aarch64-linux-gnu; `make test-aarch64` (part of `make test`) runs its
# tests under qemu-aarch64. `make web` builds the web page with emscripten (build-web/site/),
# `make web-package` its zip, `make web-serve` serves it on 127.0.0.1; `make test-web` (part of
# `make test`) runs its tests under node and in headless Chromium.
# `make release` makes every download in dist/ (both Linux programs' tarballs and Debian packages,
# the Windows zip, the web page's zip, SHA256SUMS), the same bytes on every machine; `make
# release-check` (part of `make test`) shows it. `make fresh-check` runs `make test` on a bare
# Debian 12 made afresh with mmdebstrap (not part of `make test`: run it before a change to the
# build, the dependencies or this Makefile lands).

BUILD ?= build
# Where the project's developers build (every build tree below but the minimal one, which is a user's
# plain build), the compiler's warnings are errors.
DEVELOPER_OPTIONS ?= -DZORBL_WERROR=ON
SANITIZE_BUILD ?= build-asan
MINIMAL_BUILD ?= build-minimal
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
# The fuzz targets to run (fuzz/targets lists them all): every one unless named.
FUZZ_TARGETS ?=
# clang with libFuzzer and the sanitizers' run-time.
FUZZ_DEPS ?= clang-14 libclang-rt-14-dev
FUZZ_SECONDS ?= 60
# The short run of every target inside `make test`: about a minute in all.
FUZZ_TEST_SECONDS ?= 20
WINDOWS_BUILD ?= build-windows
# What the Windows build needs (the cross compiler), its package (python3 for scripts/reproducible-zip,
# groff for the manual as text) and its tests (wine to run them).
WINDOWS_DEPS ?= g++-mingw-w64-x86-64-posix
WINDOWS_PACKAGE_DEPS ?= python3 groff-base
WINDOWS_TEST_DEPS ?= wine64 googletest unzip
AARCH64_BUILD ?= build-aarch64
# The ARM64 build's cross compiler, and what its tests need: qemu-user to run them, GoogleTest's
# sources to build it for them. Both are installed before the build is configured, for it is
# configured with its tests (the test-windows build likewise, but its tests' dependencies are
# found when they are there and looked for again when the tests run).
AARCH64_DEPS ?= g++-aarch64-linux-gnu
AARCH64_TEST_DEPS ?= qemu-user googletest
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# What the web build needs (emscripten, and python3 for the site's zip: the page's own scripts need
# nothing else), and its tests (GoogleTest's sources, built with
# emscripten; Chromium, its WebDriver and Selenium for the page end to end; Firefox ESR, driven
# through its own WebDriver BiDi agent over a WebSocket, and WebKitGTK's MiniBrowser with its
# WebDriver under Xvfb, for the page's core in the other two engines).
WEB_DEPS ?= emscripten python3
WEB_TEST_DEPS ?= googletest chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver xvfb python3-websocket
# npm, for the tools that need it: Debian's, unless the machine's nodejs brings an npm of its own,
# which is kept.
NPM_DEPS := $(if $(shell command -v npm 2>/dev/null),,npm)
# Debian's emscripten runs its JavaScript tools on the machine's node, which finds their modules
# (acorn) only here.
WEB_ENV = NODE_PATH=/usr/share/nodejs
# What the release needs beyond the cross compilers and emscripten: file, which tells that a
# program is static.
RELEASE_DEPS ?= $(AARCH64_DEPS) $(WINDOWS_DEPS) $(WINDOWS_PACKAGE_DEPS) $(WEB_DEPS) file
# The check runs the ARM64 program under qemu, reads the web page from its zip and checks the
# Debian packages with lintian.
RELEASE_CHECK_DEPS ?= $(RELEASE_DEPS) qemu-user unzip lintian
# Everything that any step of `make test` needs (scripts/install-deps adds the native build's and
# its tests' own), installed before its first build; each target alone installs its own part.
TEST_DEPS ?= $(sort $(WINDOWS_DEPS) $(WINDOWS_PACKAGE_DEPS) $(WINDOWS_TEST_DEPS) $(AARCH64_DEPS) \
  $(AARCH64_TEST_DEPS) $(WEB_DEPS) $(WEB_TEST_DEPS) $(FUZZ_DEPS) $(RELEASE_CHECK_DEPS))
# The steps of `make test`, which may run side by side (make -j): none of them shares a build tree
# with another but those that use build/, which `make test` runs one after the other (below).
TEST_STEPS = test-normal test-unprivileged test-sanitize test-fuzz test-minimal test-windows test-aarch64 \
  test-web release-check
# ctest, where every test must run: a build that configured no tests is a failure.
CTEST_OPTIONS = --output-on-failure -j $(JOBS) --no-tests=error
CTEST = ctest $(CTEST_OPTIONS)

.PHONY: all build run check format test test-deps tests-build test-normal test-unprivileged test-sanitize test-sanitize-units test-fuzz test-minimal deps fuzz-deps fuzz-build fuzz bench clean install package screenshots \
  windows windows-deps windows-package test-windows test-windows-units aarch64 aarch64-deps test-aarch64 test-aarch64-units \
  web web-deps web-package web-serve web-screenshots test-web linux-package release release-check fresh-check

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEVELOPER_OPTIONS)

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORBL_SANITIZE=ON $(DEVELOPER_OPTIONS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zorbl-edit

run: build
	rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo
	cp examples/zorbl.cfg $(BUILD)/demo/zorbl.cfg
	cd $(BUILD)/demo && ../zorbl-edit

# Lays every C and C++ source of the tree out as .clang-format says (the `format` test checks it).
format:
	cmake -DROOT=$(CURDIR) -P tests/tree/format_tree.cmake

# The loop while working on the code: the normal build and every one of its tests (the Windows and
# ARM64 programs' aside); nothing is installed, so the tests' dependencies must be there (`make deps`).
check: test-normal

# Every dependency first, then every step, where no test may be skipped for the lack of a tool
# or a facility (ZORBL_EVERY_TEST_RUNS: tests/support/skips.hpp).
test: test-deps
	@ZORBL_EVERY_TEST_RUNS=1 $(MAKE) --no-print-directory $(TEST_STEPS)

test-deps:
	@scripts/install-deps $(TEST_DEPS)

# Within `make test` the steps that use build/ (its tests, its Testing/ folder, the end-to-end
# tests of the Windows, the ARM64 and the sanitizer build's programs run from it) run one after the
# other.
ifeq ($(ZORBL_EVERY_TEST_RUNS),1)
test-unprivileged: test-normal
test-windows: test-unprivileged
test-aarch64: test-windows
test-sanitize: test-aarch64
endif

# The normal build with its tests, for test-normal and test-unprivileged: a build configured before
# the tests' dependencies were there has the tests off, so they are asked for; the end-to-end tests
# of the cross builds are test-windows' and test-aarch64's, never left on.
tests-build: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DZORBL_TESTS=ON -DZORBL_WINDOWS_BUILD= -DZORBL_AARCH64_BUILD= $(DEVELOPER_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS)

test-normal: tests-build
	$(CTEST) --test-dir $(BUILD) -LE 'windows|aarch64|sanitize'

# The same tests as an ordinary user, where file permissions refuse what root may always do: run as
# root (as CI runs), they run as the user nobody (scripts/test-unprivileged says what it may write).
test-unprivileged: tests-build
	scripts/test-unprivileged $(BUILD) $(CTEST_OPTIONS) -LE 'windows|aarch64|sanitize'

# The sanitizer build's tests: its unit tests, built and run there (test-sanitize-units), then its
# programs end to end, from the native end-to-end tests in build/, as the cross builds' are.
SANITIZER_RUN = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
test-sanitize-units: $(SANITIZE_BUILD)/build.ninja
	cmake -S . -B $(SANITIZE_BUILD) -DZORBL_TESTS=ON $(DEVELOPER_OPTIONS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZER_RUN) $(CTEST) --test-dir $(SANITIZE_BUILD)

test-sanitize: test-sanitize-units $(BUILD)/build.ninja
	$(call cross_e2e_tests,$(SANITIZE_BUILD),ZORBL_SANITIZE_BUILD,sanitize,e2e_tests,,$(SANITIZER_RUN))

# The README's plain build on a machine without the tests' dependencies: the CMake default generator
# and build type, GoogleTest and pkg-config (and so libvterm) hidden from CMake; the program is built,
# installed into a staging directory and edits a copy of the sample file from a script (in a session
# of its own, so that it draws on no terminal that runs `make`).
test-minimal:
	rm -rf $(MINIMAL_BUILD)
	PKG_CONFIG_LIBDIR=/nonexistent cmake -S . -B $(MINIMAL_BUILD) \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
	cmake --build $(MINIMAL_BUILD) -j $(JOBS)
	DESTDIR=$(CURDIR)/$(MINIMAL_BUILD)/staged cmake --install $(MINIMAL_BUILD) --prefix /usr
	mkdir -p $(MINIMAL_BUILD)/game && cp examples/zorbl.cfg $(MINIMAL_BUILD)/game/
	cd $(MINIMAL_BUILD)/game && printf '2217\r' | setsid -w ../staged/usr/bin/zorbl-edit >/dev/null
	test "$$(od -An -tu1 -j2242 -N1 $(MINIMAL_BUILD)/game/zorbl.cfg | tr -d ' ')" = 217
	@echo "test-minimal: built without the tests' dependencies, installed, and the edit landed"

# The Windows program, cross-built with mingw-w64 and linked statically: build-windows/zorbl-edit.exe.
windows-deps:
	@scripts/install-deps $(WINDOWS_DEPS)

$(WINDOWS_BUILD)/build.ninja:
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(DEVELOPER_OPTIONS)

windows: windows-deps $(WINDOWS_BUILD)/build.ninja
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zorbl-edit

# build-windows/zorbl-edit-VERSION-windows-x64.zip: the program, a README for Windows users, the manual.
windows-package: windows
	@scripts/install-deps $(WINDOWS_PACKAGE_DEPS)
	cmake -S . -B $(WINDOWS_BUILD) $(DEVELOPER_OPTIONS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zorbl-windows-package

# The tests of a cross build, test-windows' and test-aarch64's, in one rule: first the unit tests of
# the cross build $(1), built and run there (test-windows-units, test-aarch64-units); then the
# native end-to-end tests, built in build/ and run on its program on a pseudo-terminal: $(2) the
# setting that names the cross build to them, passed in the environment and never kept in build/'s
# cache (build/ is configured without it at the end), $(3) their label, $(4) the program that they
# run (the ARM64 run's is the native e2e_tests, which takes the programs it starts from the
# environment), $(5) more of ctest's arguments, $(6) more of its environment. The sanitizer build's
# programs are run end to end by the same rule (test-sanitize).
define cross_unit_tests
	cmake -S . -B $(1) $(DEVELOPER_OPTIONS)
	cmake --build $(1) -j $(JOBS)
	$(CTEST) --test-dir $(1)
endef
define cross_e2e_tests
	$(2)=$(abspath $(1)) cmake -S . -B $(BUILD) -DZORBL_TESTS=ON $(DEVELOPER_OPTIONS)
	$(2)=$(abspath $(1)) cmake --build $(BUILD) -j $(JOBS) --target $(4)
	$(2)=$(abspath $(1)) $(6) $(CTEST) --test-dir $(BUILD) -L $(3) $(5)
	cmake -S . -B $(BUILD) $(DEVELOPER_OPTIONS) >/dev/null
endef

# The Windows tests under wine: the unit tests cross-built in build-windows, then the end-to-end
# and package tests, which run the .exe and its zip from the native build.
test-windows-units: windows-package
	@scripts/install-deps $(WINDOWS_TEST_DEPS)
	$(call cross_unit_tests,$(WINDOWS_BUILD))

test-windows: test-windows-units $(BUILD)/build.ninja
	$(call cross_e2e_tests,$(WINDOWS_BUILD),ZORBL_WINDOWS_BUILD,windows,e2e_windows_tests)

# The ARM64 program, cross-built with g++-aarch64-linux-gnu: build-aarch64/zorbl-edit.
aarch64-deps:
	@scripts/install-deps $(AARCH64_DEPS) $(AARCH64_TEST_DEPS)

$(AARCH64_BUILD)/build.ninja:
	cmake -S . -B $(AARCH64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake $(DEVELOPER_OPTIONS)

aarch64: aarch64-deps $(AARCH64_BUILD)/build.ninja
	cmake --build $(AARCH64_BUILD) -j $(JOBS) --target zorbl-edit

# The ARM64 tests under qemu-aarch64: the unit tests cross-built in build-aarch64, then the native
# end-to-end tests run on the ARM64 program. qemu keeps real-time signals of its own and hands those
# sent to it on as others, so the tests of real-time signals from outside are the native run's.
test-aarch64-units: aarch64
	$(call cross_unit_tests,$(AARCH64_BUILD))

test-aarch64: test-aarch64-units $(BUILD)/build.ninja
	$(call cross_e2e_tests,$(AARCH64_BUILD),ZORBL_AARCH64_BUILD,aarch64,e2e_tests,-E 'EndingSignalDuringAnEdit.*/RTMIN')

# The web page, built with emscripten: build-web/site/ (index.html, the program as WebAssembly, the
# page's scripts, its cell painter among them, and its style).
web-deps:
	@scripts/install-deps $(WEB_DEPS)

$(WEB_BUILD)/build.ninja:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(DEVELOPER_OPTIONS)

web: web-deps $(WEB_BUILD)/build.ninja
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorbl-web-site

# build-web/zorbl-edit-VERSION-web.zip: the site, the same bytes on every machine.
web-package: web
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorbl-web-package

# The page on http://127.0.0.1:$(WEB_PORT)/ for as long as it runs.
web-serve: web
	scripts/web-serve $(WEB_BUILD)/site $(WEB_PORT)

# The web page's pictures in docs/, taken in headless Chromium; commit them with a change of the page.
web-screenshots: web
	@scripts/install-deps $(WEB_TEST_DEPS)
	tools/web-screenshot $(WEB_BUILD)/site docs

# The web build's tests: the unit tests built with emscripten and run under node, then the page end
# to end in headless Chromium, and its core in Firefox and WebKit too (the web host's pure parts
# run natively, in test-normal).
test-web: web
	@scripts/install-deps $(WEB_TEST_DEPS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DZORBL_TESTS=ON $(DEVELOPER_OPTIONS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	$(WEB_ENV) $(CTEST) --test-dir $(WEB_BUILD)

# The benchmarks, in a build of their own: one table of our figures beside the peers'.
# The Windows rows run the cross-built program under wine; then the web page's rows in headless
# Chromium beside the Linux program's, and its Lighthouse scores (Lighthouse as
# bench/lighthouse/package-lock.json pins it, installed with npm ci, on the machine's node).
bench: windows
	@scripts/install-deps libncurses-dev libbenchmark-dev strace $(WINDOWS_TEST_DEPS)
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBL_BENCH=ON -DZORBL_TESTS=OFF \
	  -DZORBL_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) $(DEVELOPER_OPTIONS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/zorbl-bench | tee $(BENCH_BUILD)/linux-table.md
	@$(MAKE) --no-print-directory web
	@scripts/install-deps $(WEB_TEST_DEPS)
	/usr/bin/python3 bench/web_bench.py $(WEB_BUILD)/site $(BENCH_BUILD)/linux-table.md
	@scripts/install-deps $(NPM_DEPS)
	mkdir -p $(BENCH_BUILD)/lighthouse
	cp bench/lighthouse/package.json bench/lighthouse/package-lock.json $(BENCH_BUILD)/lighthouse/
	cd $(BENCH_BUILD)/lighthouse && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
	/usr/bin/python3 bench/lighthouse/scores.py $(WEB_BUILD)/site $(BENCH_BUILD)/lighthouse

# The fuzz targets: clang 14 with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build of their own.
fuzz-deps:
	@scripts/install-deps $(FUZZ_DEPS)

fuzz-build: fuzz-deps
	test -f $(FUZZ_BUILD)/build.ninja || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DZORBL_FUZZ=ON -DZORBL_TESTS=OFF $(DEVELOPER_OPTIONS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	JOBS=$(JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test-fuzz: fuzz-build
	JOBS=$(JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(FUZZ_TARGETS)

# DESTDIR, when given, is put in front of PREFIX, as for staged installs.
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zorbl-edit zorbl-docs
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# CPack gives the package's folders the modes that the umask gives them: the usual ones, then.
package: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zorbl-edit zorbl-docs
	cd $(BUILD) && umask 022 && cpack -G DEB

# build/zorbl-edit-VERSION-linux-x86_64.tar.gz: the program's installed tree in one folder.
linux-package: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zorbl-linux-package

# dist/: every download, the same bytes from the same commit on every machine (scripts/release);
# `make release-check` builds it twice in two clones made unlike on purpose and compares every file.
release: web-deps
	@scripts/install-deps $(RELEASE_DEPS)
	JOBS=$(JOBS) scripts/release

release-check: web-deps
	@scripts/install-deps $(RELEASE_CHECK_DEPS)
	JOBS=$(JOBS) scripts/release-check

# `make test` on a bare Debian 12 root holding only the README's prerequisites (scripts/fresh-check).
fresh-check:
	scripts/fresh-check

# The pictures are drawn from the real program; commit them with the change that alters a screen.
screenshots: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DZORBL_SCREENSHOTS=ON $(DEVELOPER_OPTIONS)
	cmake --build $(BUILD) -j $(JOBS) --target zorbl-edit zorbl-screenshots
	$(BUILD)/tools/screenshots/zorbl-screenshots $(BUILD)/zorbl-edit examples/zorbl.cfg docs

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(MINIMAL_BUILD) $(WINDOWS_BUILD) $(AARCH64_BUILD) $(WEB_BUILD) \
	  build-release build-release-check build-fresh-check dist
