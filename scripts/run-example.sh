#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example client on the sample project store.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
cp -r "$root/examples/store/." "$store/"
"$root/build/examples/mcd_example" "$store" "$@"
