#!/usr/bin/env bash
# Configures and builds everything with a preset of CMakePresets.json (Ninja, ccache when
# present): release (default) into build/, debug or ci (sanitizers) into build-debug/, build-ci/.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
