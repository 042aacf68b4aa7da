# Shared by scripts/play and scripts/test: installs what a fresh Debian 12 machine lacks,
# then configures and builds. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev
  libcairo2-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick libx11-dev)
# Only for scripts/fuzz-score-file: clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# install_missing [PACKAGE...]: the given packages, or PACKAGES.
install_missing() {
  local wanted=("$@") missing=()
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "quorvel: these Debian packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      exit 1
    fi
  fi
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"; }; then
    echo "quorvel: could not install ${missing[*]}; install them with apt-get and try again." >&2
    exit 1
  fi
}

build() {
  local dir="$1" tests="$2"
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS="$tests" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
