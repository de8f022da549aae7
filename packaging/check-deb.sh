#!/usr/bin/env bash
# Builds the .deb from a built tree into a temporary folder, checks its contents and Depends,
# then runs the unpacked app offscreen so a broken install layout shows.
# usage: check-deb.sh BUILD_DIR SOURCE_DIR WITH_SERVER(0|1); CPACK and CMAKE name the tools.
set -euo pipefail
CPACK=${CPACK:-cpack} CMAKE=${CMAKE:-cmake}
build=$1 source=$2 with_server=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$CPACK" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expect=(
  /usr/bin/norvel
  /usr/bin/norvel-catalogue
  /usr/share/applications/air.norvel.pro.desktop
  /usr/share/metainfo/air.norvel.pro.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/air.norvel.pro.svg
  /usr/share/doc/norvel-pro/copyright
)
[ "$with_server" = 1 ] && expect+=(/usr/bin/norvel-server /usr/share/norvel-server/content/
  /usr/lib/systemd/system/norvel-server.service /usr/lib/sysusers.d/norvel-server.conf
  /usr/share/doc/norvel-pro/examples/nginx-norvel-server.conf
  /usr/share/doc/norvel-pro/examples/logrotate-norvel-server)
for f in "${expect[@]}"; do
  grep -qxF -- "$f" <<<"$contents" || fail "missing from the package: $f"
done
# Nothing of the build or the tests leaks in.
if grep -E '^/usr/(local|include)/|/tst_|\.a$|CMakeFiles' <<<"$contents"; then fail "stray files above"; fi

[ "$(dpkg-deb -f "$deb" Package)" = norvel-pro ] || fail "package name"
for field in Version Maintainer Section Description Architecture; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "empty field $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ +//; s/ .*//')
qml=$("$CMAKE" -DMODE=list -DQML_DIR="$source/qml" -DMAP="$source/packaging/qml-packages.txt" \
  -P "$source/packaging/QmlPackages.cmake" | tr ',' '\n' | sed -E 's/^ +//')
[ -n "$qml" ] || fail "no QML packages derived"
# The shared libraries come from dpkg-shlibdeps; the QML modules and plugins from our own list.
need=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6quick6 libqt6network6 libqt6svg6 libzip4 libexpat1 $qml)
[ "$with_server" = 1 ] && need+=(libqt6sql6-sqlite)
for p in "${need[@]}"; do
  grep -qxF -- "$p" <<<"$names" || fail "Depends lacks $p"
done

if [ "$with_server" = 1 ]; then
  # The unit's user is made on install, and the unit runs as it with its data under /var/lib.
  dpkg-deb -e "$deb" "$work/control"
  [ -x "$work/control/postinst" ] && grep -q 'systemd-sysusers norvel-server.conf' "$work/control/postinst" ||
    fail "postinst does not create the server's user"
  unit=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/lib/systemd/system/norvel-server.service)
  for line in User=norvel-server StateDirectory=norvel-server 'ExecReload=/bin/kill -HUP $MAINPID'; do
    grep -qxF -- "$line" <<<"$unit" || fail "the unit lacks $line"
  done
fi

# Unpacked, the app must find everything it needs in its own binary and the system's Qt.
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate-tree --no-net "$work/root/usr" || fail "installed tree metadata"
QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/norvel" --self-test --data-dir "$work/data" ||
  fail "installed app self-test"
echo "ok"
