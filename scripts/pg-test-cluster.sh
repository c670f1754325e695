#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests of the PostgreSQL engine, runs the given
# command with the environment that reaches it, and stops and removes the cluster on exit:
#
#   scripts/pg-test-cluster.sh ctest --preset ci -L postgresql
#   scripts/pg-test-cluster.sh --durable-tcp build/bench/bench_server
#
# Without a command it prints the settings (as `export` lines) and keeps the cluster up until
# it is interrupted. The cluster lives in a temporary folder of its own and never uses or
# disturbs a cluster the Debian package may have started. A server that does not start fails:
# the tests that need it are never skipped.
#
# For the tests the cluster is made for speed, not for keeping data: it listens on a Unix socket
# in its folder only (no TCP port), and fsync, synchronous commit and full-page writes are off.
# With --durable-tcp (the benchmarks, bench/pg-bench-cluster.sh) it is set up as a shop's server
# would be: it listens on TCP at 127.0.0.1, on a free port it finds, so every statement crosses
# the network stack, and it is durable (fsync, synchronous_commit and full_page_writes on, and
# checked), so a commit waits for its flush as the embedded engine's does.
#
# Its databases sort and compare as the SQLite books do:
#   LC_COLLATE=C     "order by", max() and "the largest code" compare by code point, as NOCASE
#                    after folding does (with citext folding first);
#   LC_CTYPE=C.UTF-8 character classes and case folding know every Unicode letter, so a
#                    trigram index keeps Chinese characters (under C it drops them). citext then
#                    folds non-ASCII letters too ("Ä" = "ä"), which NOCASE does not: codes and
#                    names of the books are Chinese or ASCII, where both agree.
# The template database storlane_template holds what database/PostgresSetup.sql makes; each
# test or benchmark copies it into a database of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=/usr/lib/postgresql/15/bin
durable=0
name=pg-test-cluster
if [ "${1:-}" = --durable-tcp ]; then
  durable=1
  name=pg-bench-cluster
  shift
fi
[ -x "$bin/initdb" ] || { echo "$name: $bin/initdb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

dir="$(mktemp -d "/tmp/storlane-$name.XXXXXX")"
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

if [ "$durable" -eq 1 ]; then
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  host=127.0.0.1
  opts="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$dir' -c fsync=on \
-c synchronous_commit=on -c full_page_writes=on -c shared_buffers=256MB -c max_connections=50"
  stopmode=fast
else
  port=5432   # names the socket file only: nothing listens on TCP
  host="$dir"
  opts="-c listen_addresses='' -c unix_socket_directories='$dir' -c port=$port -c fsync=off \
-c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_buffers=64MB"
  stopmode=immediate
fi

stop() {
  as "$bin/pg_ctl" -D "$dir/data" -m "$stopmode" stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

as "$bin/initdb" -D "$dir/data" -U storlane --auth=trust -E UTF8 --locale-provider=libc \
  --lc-collate=C --lc-ctype=C.UTF-8 --lc-messages=C --lc-monetary=C --lc-numeric=C --lc-time=C \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; echo "$name: initdb failed" >&2; exit 1; }
if ! as "$bin/pg_ctl" -D "$dir/data" -o "$opts" -l "$dir/server.log" -w -t 60 start >/dev/null; then
  cat "$dir/server.log" >&2 || true
  echo "$name: the server did not start" >&2
  exit 1
fi

export PGHOST="$host" PGPORT="$port" PGUSER=storlane PGDATABASE=postgres
export STORLANE_PG_TEMPLATE=storlane_template
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1)
"${psql[@]}" -c "create database storlane_template template template0" >/dev/null
"${psql[@]}" -d storlane_template -f "$root/database/PostgresSetup.sql" >/dev/null
"${psql[@]}" -c "alter database storlane_template is_template true allow_connections false" >/dev/null
if [ "$durable" -eq 1 ]; then
  for s in fsync synchronous_commit full_page_writes; do
    [ "$("${psql[@]}" -At -c "show $s")" = on ] || { echo "$name: $s is not on" >&2; exit 1; }
  done
  echo "$name: PostgreSQL on 127.0.0.1:$port (TCP, durable), user storlane, template storlane_template" >&2
else
  echo "$name: PostgreSQL on socket $dir, port $port, user storlane, template storlane_template" >&2
fi
if [ $# -eq 0 ]; then
  echo "export PGHOST='$host' PGPORT=$port PGUSER=storlane PGDATABASE=postgres STORLANE_PG_TEMPLATE=storlane_template"
  echo "$name: up until interrupted" >&2
  while :; do sleep 3600; done
fi
"$@"
