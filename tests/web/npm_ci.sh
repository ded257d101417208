#!/usr/bin/env bash
# Installs the browser tests' npm packages exactly as package-lock.json pins them, once: a
# copy of the lock file in node_modules marks an install that finished.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.installed-lock.json
if cmp -s package-lock.json "$stamp"; then
  exit 0
fi
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
  echo "FAIL: node or npm not found (packages nodejs, npm); scripts/install-deps.sh test" \
    "installs what the tests use" >&2
  exit 1
fi
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
