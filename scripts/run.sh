#!/usr/bin/env bash
# Sets everything up, then starts the editor; arguments go to the editor.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/src/pomuro" "$@"
