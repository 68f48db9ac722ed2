# Set-up, build and test in two commands; see README.md.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
STANDALONE_DIR ?= build-standalone
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test test-sanitize check-standalone run bench fuzz clean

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

# Each test file compiled on its own, as the unity batches of the test build do not,
# and the libraries' files alone in a build folder of their own; only the files
# changed since the last run are compiled again.
check-standalone: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target check_standalone
	@if [ ! -f $(STANDALONE_DIR)/build.ninja ]; then cmake --preset default -B $(STANDALONE_DIR) \
	  -DQUORR_LIBRARY_UNITY_BATCH=0 -DQUORR_BUILD_TESTS=OFF -DQUORR_BUILD_BENCH=OFF -DQUORR_BUILD_VIEWER=OFF; fi
	cmake --build $(STANDALONE_DIR) -j $(JOBS) --target LibQuorrbase libquorr

run: build
	$(BUILD_DIR)/examples/quorr_demo examples/data $(BUILD_DIR)/demo-sails
	pngcheck -q $(BUILD_DIR)/demo-sails/*.png
	pdfinfo $(BUILD_DIR)/demo-sails/main-sheets.pdf > /dev/null
	pdffonts $(BUILD_DIR)/demo-sails/main-sheets.pdf | grep -Eq ' yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$$'
	pdftotext -layout $(BUILD_DIR)/demo-sails/main-sheets.pdf - | grep -Eq 'Three-quarter width \(MTW\): +[0-9.]+m'
	/usr/bin/python3 tests/output/CheckDxfFiles.py --files $(BUILD_DIR)/demo-sails/main-layered.dxf $(BUILD_DIR)/demo-sails/main-block.dxf
	$(BUILD_DIR)/tests/quorr_step_import_check $(BUILD_DIR)/demo-sails/boat.step
	admesh $(BUILD_DIR)/demo-sails/main-grid.stl > /dev/null
	admesh $(BUILD_DIR)/demo-sails/main-aero.stl > /dev/null
	admesh $(BUILD_DIR)/demo-sails/main-lattice.stl > /dev/null
	admesh $(BUILD_DIR)/demo-sails/genoa-lattice.stl > /dev/null
	admesh -e $(BUILD_DIR)/demo-sails/main.stl > /dev/null
	xmllint --noout --nonet --schema tests/data/output/nestfab-job.xsd $(BUILD_DIR)/demo-sails/main-nest.xml
	scripts/dxf-audit $(BUILD_DIR)/demo-sails/*.dxf
	$(BUILD_DIR)/viewer/sailglance_demo_project $(BUILD_DIR)/demo-sails/boat.KLD
	xvfb-run -a $(BUILD_DIR)/viewer/Sailglance --export-image $(BUILD_DIR)/demo-sails/viewer.png $(BUILD_DIR)/demo-sails/boat.KLD
	pngcheck -q $(BUILD_DIR)/demo-sails/viewer.png

bench: build
	$(BUILD_DIR)/bench/quorr_bench
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD_DIR)/bench/quorr_viewer_bench

# Every fuzz target of fuzz/ for FUZZ_SECONDS each, one after another, in a clang build
# of its own with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. Each
# starts from its seeds and dictionary (listed in fuzz/CMakeLists.txt) and from what
# earlier runs found; per target, FUZZ_OUT/<target>/ holds the inputs it found new
# (corpus/), the input of a crash, leak or timeout (crash-*, leak-*, timeout-*) and
# the run's log (log.txt). Fold what is worth keeping into fuzz/corpus/ with -merge=1
# and make each failure a replayed corpus file with a mend. FUZZ_FLAGS passes more
# libFuzzer options, e.g. "-fork=2 -ignore_crashes=1" to go on past a failure; a target
# counts as failed while a crash, leak, timeout or out-of-memory input lies in its folder.
FUZZ_DIR ?= build-fuzz
FUZZ_OUT ?= $(FUZZ_DIR)/findings
FUZZ_SECONDS ?= 180
# Empty: every target the fuzz build declares (its fuzz_<target>.run files), so a new one
# is never left out of a run.
FUZZ_TARGETS ?=
FUZZ_FLAGS ?=

fuzz: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake --preset default -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DQUORR_BUILD_FUZZ=ON -DQUORR_BUILD_TESTS=OFF -DQUORR_BUILD_BENCH=OFF -DQUORR_BUILD_VIEWER=OFF; fi
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(if $(FUZZ_TARGETS),$(addprefix fuzz_,$(FUZZ_TARGETS)),all)
	@targets="$(FUZZ_TARGETS)"; \
	if [ -z "$$targets" ]; then targets=$$(cd $(FUZZ_DIR)/fuzz && ls fuzz_*.run | sed 's/^fuzz_//; s/[.]run$$//'); fi; \
	failed=""; for t in $$targets; do \
	  out=$(FUZZ_OUT)/$$t; mkdir -p $$out/corpus; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s, findings in $$out"; \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$$out/ $(FUZZ_FLAGS) $$out/corpus $$(cat $(FUZZ_DIR)/fuzz/fuzz_$$t.run) \
	    > $$out/log.txt 2>&1 || failed="$$failed $$t"; \
	  grep -E '^stat::(number_of_executed_units|new_units_added)' $$out/log.txt || grep -E '^#[0-9]+:' $$out/log.txt | tail -1; \
	  if ls $$out | grep -qE '^(crash|leak|timeout|oom)-'; then \
	    case "$$failed" in *" $$t"*) ;; *) failed="$$failed $$t";; esac; fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz targets that found a failure:$$failed (see $(FUZZ_OUT))"; exit 1; fi

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
