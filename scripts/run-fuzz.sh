#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while over a copy of its
# seed corpus.   scripts/run-fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$root/scripts/install-deps.sh"
targets=()
for f in "$root"/tests/fuzz/*Fuzz.cpp; do
  [ -e "$f" ] && targets+=("$(basename "$f" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMCD_FUZZ=ON -DMCD_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)" --target "${targets[@]}"
cd "$root/build-fuzz"
for name in "${targets[@]}"; do
  target=tests/$name
  corpus=$(mktemp -d)
  seeds="$root/tests/fuzz/seeds/${name%Fuzz}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "=== fuzzing $name for $seconds s"
  LD_LIBRARY_PATH="$root/build-fuzz/lib" ASAN_OPTIONS=detect_leaks=1 \
    "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/$name-" "$corpus"
  rm -rf "$corpus"
done
