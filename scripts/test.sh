#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. By default the `ci` preset: the whole
# suite with AddressSanitizer and UndefinedBehaviorSanitizer, line tables only, no benchmarks
# (the build CI runs). Another preset may be named: release, debug.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
bash scripts/install-deps.sh
bash scripts/build.sh "$preset"
# Twice as many tests as cores: a test waits on its database file and on starting its program
# about half the time, and the suite is written to hold under such load.
# The tests labelled postgresql run on a throwaway PostgreSQL cluster that lives as long as the
# run (a server that does not start fails it).
bash scripts/pg-test-cluster.sh ctest --preset "$preset" -j "$(( 2 * $(nproc 2>/dev/null || echo 2) ))"
