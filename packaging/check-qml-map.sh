#!/usr/bin/env bash
# Each row of the QML package map must name the package that really ships the module, wherever
# the module is installed on this machine (a misspelt or wrong package would break the .deb).
# usage: check-qml-map.sh MAP QT_QML_DIR
set -euo pipefail
map=$1 qml=$2
checked=0 bad=0
while read -r uri packages; do
  case $uri in '' | '#'*) continue ;; esac
  qmldir=$qml/${uri//.//}/qmldir
  [ -f "$qmldir" ] || continue
  owner=$(dpkg -S "$qmldir" 2>/dev/null | head -1 | cut -d: -f1) || true
  [ -n "$owner" ] || continue
  checked=$((checked + 1))
  if ! tr -s ' \t' '\n' <<<"$packages" | grep -qxF -- "$owner"; then
    echo "$uri: the map names '$packages' but $qmldir comes from $owner"
    bad=$((bad + 1))
  fi
done <"$map"
echo "rows checked against installed modules: $checked"
[ "$checked" -gt 0 ] || { echo "no mapped module is installed here"; exit 1; }
[ "$bad" -eq 0 ]
