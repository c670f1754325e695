#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of every folder (or the
# files named), in build-tidy/: the release build without precompiled headers, which
# clang cannot read from GCC.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -B build-tidy -DSTORLANE_PCH=OFF >/dev/null
# The moc files the sources include are made by the autogen steps.
ninja -C build-tidy $(ninja -C build-tidy -t targets all | sed -n 's/^\([a-z_]*_autogen\): .*/\1/p' | sort -u) >/dev/null
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' | grep -v '^bench/')
fi
run-clang-tidy -quiet -p build-tidy -j "${TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}" "${files[@]}"
