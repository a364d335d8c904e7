#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no DISPLAY is set; Bloopland needs a desktop to open its window." >&2
  exit 1
fi
exec "$root/build/bin/bloopland"
