#!/usr/bin/env bash
# Installs what is missing, builds the desktop program in the release configuration and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target lexmeld

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Built build/default/ui/lexmeld, but there is no display to show its window on." >&2
    echo "Run ./run.sh from a desktop session (or over ssh -X), or try it on a virtual display:" >&2
    echo "    xvfb-run ./run.sh" >&2
    exit 1
fi
exec build/default/ui/lexmeld
