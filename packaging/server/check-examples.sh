#!/usr/bin/env bash
# Checks the server's shipped service files with the tools that read them: the nginx site by
# `nginx -t` inside a throwaway main config, the unit by `systemd-analyze verify` (the program path
# pointed at the built server). Each check runs only when its tool is installed.
# usage: check-examples.sh SERVER_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checked=0
nginx=$(command -v nginx || echo /usr/sbin/nginx)
if [ -x "$nginx" ]; then
  cat >"$work/nginx.conf" <<CONF
pid $work/nginx.pid;
error_log stderr;
events {}
http {
  access_log off;
  client_body_temp_path $work/body; proxy_temp_path $work/proxy; fastcgi_temp_path $work/fcgi;
  uwsgi_temp_path $work/uwsgi; scgi_temp_path $work/scgi;
  include $here/nginx-norvel-server.conf;
}
CONF
  "$nginx" -e stderr -p "$work" -c "$work/nginx.conf" -t
  checked=$((checked + 1))
fi
if command -v systemd-analyze >/dev/null; then
  sed "s|/usr/bin/norvel-server|$server|" "$here/norvel-server.service" >"$work/norvel-server.service"
  # It only warns about a line it cannot read; any word from it counts here.
  out=$(systemd-analyze verify "$work/norvel-server.service" 2>&1) || { echo "$out" >&2; exit 1; }
  [ -z "$out" ] || { echo "$out" >&2; exit 1; }
  checked=$((checked + 1))
fi
[ "$checked" -gt 0 ] || { echo "neither nginx nor systemd-analyze is installed" >&2; exit 77; }
echo "ok ($checked checked)"
