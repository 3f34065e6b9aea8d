# A thin front for the CMake presets. Each target first installs what it is missing.
INSTALL := Tools/Setup/install.sh
JOBS := $(shell getconf _NPROCESSORS_ONLN)
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp')

.PHONY: build test format clean
.NOTPARALLEL:

build: build/release/build.ninja
	@$(INSTALL) build
	cmake --build --preset release

test: build/check/build.ninja
	@$(INSTALL) build test
	@clang-format --dry-run --Werror $(SOURCES)
	cmake --build --preset check
	ctest --preset check --parallel $(JOBS)

format:
	@$(INSTALL) test
	@clang-format -i $(SOURCES)

clean:
	rm -rf build

build/%/build.ninja:
	@$(INSTALL) build
	cmake --preset $*
