# A thin front for the CMake presets. Each target first installs what it is missing.
INSTALL := Tools/Setup/install.sh
JOBS := $(shell getconf _NPROCESSORS_ONLN)
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp')

# Settings: `make play FLAGS="--seed 7"`, `make serve LISTEN=0.0.0.0:8080 GOOGLE_CLIENT_ID=...`.
FLAGS ?=
LISTEN ?= 127.0.0.1:8080
export GOOGLE_CLIENT_ID ?=

.PHONY: play serve build web test soak bench lint format clean
.NOTPARALLEL:

play: build/release/build.ninja
	@$(INSTALL) build
	cmake --build --preset release --target tavrin-arena
	build/release/bin/tavrin-arena $(FLAGS)

serve: web
	cmake --build --preset release --target tavrin-server
	build/release/bin/tavrin-server --listen $(LISTEN) --database tavrin.db --site build/web/site \
		$(if $(GOOGLE_CLIENT_ID),--google-client-id $(GOOGLE_CLIENT_ID))

build: build/release/build.ninja
	@$(INSTALL) build
	cmake --build --preset release

web: build/release/build.ninja build/web/build.ninja
	@$(INSTALL) build web
	cmake --build --preset release --target resources
	cmake --build --preset web

# Every case runs twice: under the sanitizers, and against the optimised build that players run, as a fault may show
# in only one of them. The tests of the real window and the real page drive the optimised programs. Then the optimised
# cases run again on clocks of other days: half a minute before a week turns in a zone fourteen hours ahead of UTC, and
# half a minute before a year turns in a zone eleven hours behind it.
test: build web build/check/build.ninja
	@$(INSTALL) build test
	@clang-format --dry-run --Werror $(SOURCES)
	cmake --build --preset check
	ctest --preset check --parallel $(JOBS)
	cmake --build --preset release --target test-programs
	ctest --preset release --parallel $(JOBS)
	Tools/Test/shifted-clock.sh Pacific/Kiritimati "2027-01-11 13:59:30" ctest --preset release --parallel $(JOBS)
	Tools/Test/shifted-clock.sh Pacific/Pago_Pago "2027-12-31 23:59:30" ctest --preset release --parallel $(JOBS)

# Each fuzz target under the coverage-guided fuzzer for SOAK_SECONDS, growing its corpus in build/soak/corpus; what it
# finds is left in build/soak as crash-* or timeout-* and stops the run. Then the profile is saved by a process that is
# killed 200 times, and the whole game is played for a million frames of random input and network answers.
SOAK_SECONDS ?= 600
FUZZ_TARGETS := server-requests:ServerRequests profile:Profile preferences:Preferences \
	backend-answers:BackendAnswers update-document:UpdateDocument
soak: build/check/build.ninja
	@$(INSTALL) build test soak
	@test -f build/soak/build.ninja || cmake --preset soak
	cmake --build --preset soak --target $(foreach target,$(FUZZ_TARGETS),fuzz-$(firstword $(subst :, ,$(target))))
	@for target in $(FUZZ_TARGETS); do \
		name=$${target%%:*}; seeds=$${target##*:}; mkdir -p build/soak/corpus/$$seeds; \
		echo "fuzz-$$name for $(SOAK_SECONDS) s"; \
		build/soak/bin/fuzz-$$name -max_total_time=$(SOAK_SECONDS) -print_final_stats=1 -artifact_prefix=build/soak/ \
			build/soak/corpus/$$seeds Tests/Fuzz/Seeds/$$seeds || exit 1; \
	done
	cmake --build --preset check --target host-tests game-tests
	TAVRIN_KILLS=200 build/check/bin/host-tests --gtest_filter='FileStorageTest.ASaveKilled*'
	TAVRIN_FRAMES=1000000 build/check/bin/game-tests --gtest_filter='RandomPlay.*'

bench: build/release/build.ninja
	@$(INSTALL) build
	cmake --build --preset release --target tavrin-bench tavrin-server-bench
	build/release/bin/tavrin-bench
	build/release/bin/tavrin-server-bench

# clang-tidy with the checks of .clang-tidy, over the tests' build and over the benchmarks of the optimised one.
TIDY = run-clang-tidy -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option
lint: build/release/build.ninja build/check/build.ninja
	@$(INSTALL) lint
	$(TIDY) -p build/check '$(CURDIR)/(Engine|Scripts|Hosts|Server|Tools|Tests)/.*\.cpp$$'
	$(TIDY) -p build/release '$(CURDIR)/Benchmarks/.*\.cpp$$'

format:
	@$(INSTALL) test
	@clang-format -i $(SOURCES)

clean:
	rm -rf build

build/web/build.ninja:
	@$(INSTALL) build web
	emcmake cmake --preset web

# Configured again when the presets change, so that an older build folder takes up new settings.
build/%/build.ninja: CMakePresets.json
	@$(INSTALL) build
	cmake --preset $*
	@touch $@
