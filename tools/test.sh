#!/usr/bin/env bash
# Builds everything and runs every test: unit and scene tests, end-to-end scripts
# headless, scene validation, then the whole suite again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs" --timeout 600
done
# The web page (its libraries built once into build/web-deps/), played in headless chromium.
echo "== web page in headless chromium"
bash tools/web.sh >/dev/null
python3 tests/web/browser_test.py
echo "== fuzz smoke (clang, build/fuzz)"
bash tools/fuzz.sh --smoke 20
echo "== all tests passed"
