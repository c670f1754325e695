#!/usr/bin/env bash
# Installs what is needed, builds, creates the database when it is missing and starts Storlane.
# The home folder (data/, report/, Layout/ ...) is $STORLANE_HOME, by default ./run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export STORLANE_HOME="${STORLANE_HOME:-$PWD/run}"
mkdir -p "$STORLANE_HOME"
bash scripts/prepare-home.sh "$STORLANE_HOME"
exec build/bin/Storlane "$@"
