# zorbl-edit: `make` builds, `make run` starts it on a sample game directory, `make test` runs
# every test in a normal and in a sanitizer build. `make install PREFIX=...` installs it,
# `make package` makes the Debian package in build/, `make screenshots` draws docs/*.svg.

BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all build run test test-normal test-sanitize deps clean install package screenshots

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORBL_SANITIZE=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target zorbl-edit

run: build
	rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo
	cp examples/zorbl.cfg $(BUILD)/demo/zorbl.cfg
	cd $(BUILD)/demo && ../zorbl-edit

test: deps test-normal test-sanitize

test-normal: $(BUILD)/build.ninja
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# DESTDIR, when given, is put in front of PREFIX, as for staged installs.
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target zorbl-edit zorbl-man-page
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target zorbl-edit zorbl-man-page
	cd $(BUILD) && cpack -G DEB

# The pictures are drawn from the real program; commit them with the change that alters a screen.
screenshots: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DZORBL_SCREENSHOTS=ON
	cmake --build $(BUILD) --target zorbl-edit zorbl-screenshots
	$(BUILD)/tools/screenshots/zorbl-screenshots $(BUILD)/zorbl-edit examples/zorbl.cfg docs

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
