#!/usr/bin/env bash
# Installs whatever is missing of the named groups of packages.txt, then the pinned npm packages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..

packages_of() {
    sed 's/#.*//' "$here/packages.txt" | awk -v group="[$1]" '/^\[/ { inside = ($1 == group); next } inside'
}

is_installed() {
    # Node.js from outside Debian brings its own npm, which Debian's package would conflict with.
    if [ "$1" = npm ] && command -v npm >/dev/null; then return 0; fi
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

wanted=()
for group in "$@"; do
    for package in $(packages_of "$group"); do wanted+=("$package"); done
done

if grep -qs '^VERSION_CODENAME=bookworm' /etc/os-release; then
    missing=()
    for package in "${wanted[@]}"; do is_installed "$package" || missing+=("$package"); done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing Debian packages: ${missing[*]}"
        as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        "${as_root[@]}" apt-get update -qq
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
else
    echo "This is not Debian 12, so no system package is installed for you. The build needs the equivalents of:"
    echo "  ${wanted[*]}"
fi

if ! cmp -s "$root/package-lock.json" "$root/node_modules/.installed-lock"; then
    echo "Installing npm packages: the interface font and the browser test driver"
    (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$root/package-lock.json" "$root/node_modules/.installed-lock"
fi
