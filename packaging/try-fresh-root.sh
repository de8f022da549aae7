#!/usr/bin/env bash
# Tries a .deb as on a fresh Debian 12: apt resolves its Depends from an empty package status,
# the resolved packages are fetched and unpacked with the .deb into a scratch root, and the app
# runs its self-test chrooted there, offscreen. The machine's own system is left untouched.
# Needs root (chroot, mknod) and the package archive. usage: try-fresh-root.sh PACKAGE.deb [WORKDIR]
set -euo pipefail
deb=$(realpath "$1")
work=${2:-$(mktemp -d)}
mkdir -p "$work/debs" "$work/root"
: >"$work/status"
apt-get -s -o Dir::State::status="$work/status" -o Debug::NoLocking=1 \
  install --no-install-recommends "$deb" >"$work/resolve.log"
pkgs=$(awk '/^Inst/ {print $2}' "$work/resolve.log" | grep -vx "$(dpkg-deb -f "$deb" Package)")
echo "resolved from nothing: $(wc -w <<<"$pkgs") packages"
(cd "$work/debs" && apt-get download $pkgs >/dev/null)
for f in "$work"/debs/*.deb "$deb"; do dpkg-deb -x "$f" "$work/root"; done
mkdir -p "$work/root/dev" "$work/root/tmp/data"
[ -c "$work/root/dev/null" ] || mknod -m 666 "$work/root/dev/null" c 1 3
env -i QT_QPA_PLATFORM=offscreen HOME=/tmp LC_ALL=C.UTF-8 /usr/sbin/chroot "$work/root" \
  /usr/bin/norvel --self-test --data-dir /tmp/data
echo "self-test passed in $work/root"
