# Shared by the scripts beside it, which then run from the top of the project.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_packages=(g++ cmake ninja-build default-jdk libx11-dev)
fuzz_packages=(clang libclang-rt-dev llvm libgtest-dev)

# Installs those of the given Debian packages that are missing, or prints the command that would.
install_packages() {
  local package missing=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  local install="apt-get update -qq && apt-get install -qq -y --no-install-recommends ${missing[*]}"
  if ((EUID == 0)); then
    DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2
  elif sudo -n true 2>/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive sh -c "$install" >&2
  else
    printf 'Some packages are missing. Install them with:\n  sudo sh -c "%s"\n' "$install" >&2
    exit 1
  fi
}
