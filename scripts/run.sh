#!/usr/bin/env bash
# Sets up, builds and opens the app. Arguments after the script go to the program
# (see `./scripts/run.sh --help`).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" build-app -DSERENIGMA_TESTS=OFF -DSERENIGMA_BENCH=OFF
exec "$here/build-app/serenigma" "$@"
