#!/usr/bin/env bash
# Installs what is needed, builds, creates the database when it is missing and starts Storlane,
# or with "tillmark" as the first argument the point-of-sale program Tillmark on the same home.
# The home folder (data/, report/, Layout/ ...) is $STORLANE_HOME, by default ./run.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Storlane
case "${1:-}" in
  tillmark | Tillmark) program=Tillmark; shift ;;
  storlane | Storlane) shift ;;
esac
bash scripts/install-deps.sh
bash scripts/build.sh
export STORLANE_HOME="${STORLANE_HOME:-$PWD/run}"
mkdir -p "$STORLANE_HOME"
bash scripts/prepare-home.sh "$STORLANE_HOME"
exec "build/bin/$program" "$@"
