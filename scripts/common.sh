# Shared by scripts/run and scripts/test: installs what is missing and builds.
set -euo pipefail
QUON_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

quon_install_packages() {
  local missing=()
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$QUON_SRC/scripts/packages.txt"
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quon_build DIR [cmake options...]
quon_build() {
  local dir=$1
  shift
  cmake -S "$QUON_SRC" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# quon_ctest DIR: every CTest test of the build tree DIR in parallel, then
# each test's time beside its limit (a test over a fifth of its limit is
# marked: the limits catch hangs, not slow machines).
quon_ctest() {
  local dir=$1 status=0
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" --output-junit ctest-times.xml) || status=$?
  if [ -f "$dir/ctest-times.xml" ]; then
    echo "== test times in $dir (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
    python3 "$QUON_SRC/scripts/test_times.py" "$dir" "$dir/ctest-times.xml" || true
  fi
  return $status
}
