#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests of the PostgreSQL engine, runs the given
# command with the environment that reaches it, and stops and removes the cluster on exit:
#
#   scripts/pg-test-cluster.sh ctest --preset ci -L postgresql
#
# Without a command it prints the settings (as `export` lines) and keeps the cluster up until
# it is interrupted. The cluster lives in a temporary folder of its own, listens on a Unix
# socket there only (no TCP port), and never uses or disturbs a cluster the Debian package
# may have started. A server that does not start fails: the tests that need it are never skipped.
#
# The cluster is made for speed, not for keeping data: fsync, synchronous commit and full-page
# writes are off. Its databases sort and compare as the SQLite books do:
#   LC_COLLATE=C     "order by", max() and "the largest code" compare by code point, as NOCASE
#                    after folding does (with citext folding first);
#   LC_CTYPE=C.UTF-8 character classes and case folding know every Unicode letter, so a
#                    trigram index keeps Chinese characters (under C it drops them). citext then
#                    folds non-ASCII letters too ("Ä" = "ä"), which NOCASE does not: codes and
#                    names of the books are Chinese or ASCII, where both agree.
# The template database storlane_template holds what database/PostgresSetup.sql makes; each
# test copies it into a database of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "pg-test-cluster: $bin/initdb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

dir="$(mktemp -d /tmp/storlane-pg.XXXXXX)"
# initdb and the server refuse to run as root: CI does, so they run as an unprivileged user
# that owns the folder.
if [ "$(id -u)" -eq 0 ]; then
  owner=nobody
  chown "$owner" "$dir"
  as() { runuser -u "$owner" -- "$@"; }
else
  owner="$(id -un)"
  as() { "$@"; }
fi
chmod 700 "$dir"
port=5432   # names the socket file only: nothing listens on TCP

stop() {
  as "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

as "$bin/initdb" -D "$dir/data" -U storlane --auth=trust -E UTF8 --locale-provider=libc \
  --lc-collate=C --lc-ctype=C.UTF-8 --lc-messages=C --lc-monetary=C --lc-numeric=C --lc-time=C \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; echo "pg-test-cluster: initdb failed" >&2; exit 1; }
opts="-c listen_addresses='' -c unix_socket_directories='$dir' -c port=$port -c fsync=off \
-c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_buffers=64MB"
if ! as "$bin/pg_ctl" -D "$dir/data" -o "$opts" -l "$dir/server.log" -w -t 60 start >/dev/null; then
  cat "$dir/server.log" >&2 || true
  echo "pg-test-cluster: the server did not start" >&2
  exit 1
fi

export PGHOST="$dir" PGPORT="$port" PGUSER=storlane PGDATABASE=postgres
export STORLANE_PG_TEMPLATE=storlane_template
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1)
"${psql[@]}" -c "create database storlane_template template template0" >/dev/null
"${psql[@]}" -d storlane_template -f "$root/database/PostgresSetup.sql" >/dev/null
"${psql[@]}" -c "alter database storlane_template is_template true allow_connections false" >/dev/null

echo "pg-test-cluster: PostgreSQL on socket $dir, port $port, user storlane, template storlane_template" >&2
if [ $# -eq 0 ]; then
  echo "export PGHOST='$dir' PGPORT=$port PGUSER=storlane PGDATABASE=postgres STORLANE_PG_TEMPLATE=storlane_template"
  echo "pg-test-cluster: up until interrupted" >&2
  while :; do sleep 3600; done
fi
"$@"
