#!/usr/bin/env bash
# Runs a command (default: nothing) against a throwaway PostgreSQL cluster: initdb in a temporary
# folder as an unprivileged user, a free loopback port, then stop and remove. The command gets
# NORVEL_TEST_DB=postgresql://norvel@127.0.0.1:PORT/norvel. Exit 77 (skipped) when no cluster starts.
set -uo pipefail
bin=${NORVEL_PG_BIN:-/usr/lib/postgresql/15/bin}
skip() { echo "pg-cluster: SKIPPED: $*" >&2; exit 77; }
[ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] || skip "PostgreSQL 15 binaries not found in $bin (apt-get install postgresql)"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root; nobody owns the cluster.
    command -v runuser >/dev/null || skip "runuser is missing"
    as_user=(runuser -u nobody --)
fi
dir=$(mktemp -d /tmp/norvel-pg.XXXXXX) || skip "no temporary folder"
chmod 755 "$dir"
[ ${#as_user[@]} -gt 0 ] && chown nobody "$dir"
cleanup() {
    "${as_user[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    skip "no free port"
"${as_user[@]}" "$bin/initdb" -D "$dir/data" -U norvel -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
    skip "initdb failed: $(tail -3 "$dir/initdb.log")"
"${as_user[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >/dev/null 2>&1 ||
    skip "the cluster did not start: $(tail -3 "$dir/server.log" 2>/dev/null)"
"${as_user[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U norvel norvel >/dev/null 2>&1 ||
    skip "createdb failed"

export NORVEL_TEST_DB="postgresql://norvel@127.0.0.1:$port/norvel"
export NORVEL_PG_DATA="$dir/data"  # for a command that wants to restart the cluster
echo "pg-cluster: PostgreSQL on 127.0.0.1:$port" >&2
[ $# -eq 0 ] && exit 0
"$@"
