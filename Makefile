# Set-up, build and test in two commands; see README.md.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test test-sanitize check-standalone run bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset default -B $(BUILD_DIR); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every test folder again under AddressSanitizer and UndefinedBehaviorSanitizer, with
# the precondition checks on; the sanitizer options are set on each test by CTest.
test-sanitize: deps
	@if [ ! -f $(SANITIZE_DIR)/build.ninja ]; then cmake --preset sanitize -B $(SANITIZE_DIR); fi
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# Each test file compiled on its own, as the unity batches of the test build do not;
# only the files changed since the last run are compiled again.
check-standalone: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target check_standalone

run: build
	$(BUILD_DIR)/examples/quorr_demo examples/data $(BUILD_DIR)/demo-sails
	pngcheck -q $(BUILD_DIR)/demo-sails/*.png

bench: build
	$(BUILD_DIR)/bench/quorr_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
