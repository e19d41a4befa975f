# Shared by the scripts in this folder. Source it; do not run it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

die() {
  echo "error: $*" >&2
  exit 1
}

step() { printf '\n== %s\n' "$*"; }

as_root() {
  if [[ $EUID -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    die "sudo is missing, and this needs root: $*"
  fi
}

# Installs those of the given Debian packages that are missing.
install_packages() {
  command -v dpkg-query >/dev/null || die "this is not Debian; install the equivalents of: $*"
  local package missing=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  step "Installing ${missing[*]}"
  # One unreachable third-party repository must not stop us; the install below is the verdict.
  as_root apt-get update -qq || true
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    die "could not install ${missing[*]}"
}

# Installs what building the given CMake preset and running its programs takes.
install_for_preset() {
  local packages=(cmake ninja-build g++ gsoap googletest libssl-dev openssl tinyproxy-bin
    ca-certificates dpkg-dev patch)
  case $1 in
    # Without its preloader, Wine now and then fails to start a program.
    windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 wine64-preloader make perl) ;;
    asan | tsan) packages+=(clang libclang-rt-14-dev llvm-14) ;;
    lint) packages+=(clang clang-format clang-tidy) ;;
  esac
  install_packages "${packages[@]}"
}

# The scripts that make a dependency's folder leave this in its file .recipe, so that a folder of
# older scripts is not taken for done.
recipe() { cat "$root"/scripts/{fetch-source,build-openssl} | sha256sum; }

# is_up_to_date FOLDER
is_up_to_date() { recipe | cmp -s - "$1/.recipe"; }

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  install_for_preset "$preset"
  step "Building $preset"
  cd "$root"
  [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
  cmake --build --preset "$preset" ${1:+--target "$@"}
}

# select_program BUILD_FOLDER NAME
# Sets `program` to the command that runs one of that build's programs.
select_program() {
  program=("$1/$2")
  [[ ! -f $1/$2.exe ]] || program=("$root/scripts/wine" "$1/$2.exe")
}
