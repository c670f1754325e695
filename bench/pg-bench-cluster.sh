#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the PostgreSQL benchmarks, runs the given command with
# the environment that reaches it, and stops and removes the cluster on exit:
#
#   bench/pg-bench-cluster.sh build/bench/bench_server
#
# Unlike scripts/pg-test-cluster.sh (a socket, nothing flushed) the cluster is set up as a shop's
# server would be: it listens on TCP at 127.0.0.1, on a free port it finds, so every statement
# crosses the network stack, and it is durable (fsync, synchronous_commit and full_page_writes
# on), so a commit waits for its flush as the embedded engine's does. Its data folder is a
# temporary folder of its own on the same disk as the benchmarks' SQLite files; it never uses or
# disturbs a cluster the Debian package may have started. As root, the server runs as `nobody`.
#
# The benchmark reads PGHOST, PGPORT and PGUSER; STORLANE_PG_TEMPLATE names the database holding
# what database/PostgresSetup.sql makes, which each benchmark copies into a database of its own.
# Without a command it prints the settings (as `export` lines) and stays up until interrupted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "pg-bench-cluster: $bin/initdb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

dir="$(mktemp -d /tmp/storlane-pgbench.XXXXXX)"
if [ "$(id -u)" -eq 0 ]; then
  owner=nobody
  chown "$owner" "$dir"
  as() { runuser -u "$owner" -- "$@"; }
else
  as() { "$@"; }
fi
chmod 700 "$dir"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

stop() {
  as "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Sorting and case folding as scripts/pg-test-cluster.sh explains.
as "$bin/initdb" -D "$dir/data" -U storlane --auth=trust -E UTF8 --locale-provider=libc \
  --lc-collate=C --lc-ctype=C.UTF-8 --lc-messages=C --lc-monetary=C --lc-numeric=C --lc-time=C \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; echo "pg-bench-cluster: initdb failed" >&2; exit 1; }
opts="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$dir' -c fsync=on \
-c synchronous_commit=on -c full_page_writes=on -c shared_buffers=256MB -c max_connections=50"
if ! as "$bin/pg_ctl" -D "$dir/data" -o "$opts" -l "$dir/server.log" -w -t 60 start >/dev/null; then
  cat "$dir/server.log" >&2 || true
  echo "pg-bench-cluster: the server did not start" >&2
  exit 1
fi

export PGHOST=127.0.0.1 PGPORT="$port" PGUSER=storlane PGDATABASE=postgres
export STORLANE_PG_TEMPLATE=storlane_template
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1)
"${psql[@]}" -c "create database storlane_template template template0" >/dev/null
"${psql[@]}" -d storlane_template -f "$root/database/PostgresSetup.sql" >/dev/null
"${psql[@]}" -c "alter database storlane_template is_template true allow_connections false" >/dev/null
for s in fsync synchronous_commit full_page_writes; do
  [ "$("${psql[@]}" -At -c "show $s")" = on ] || { echo "pg-bench-cluster: $s is not on" >&2; exit 1; }
done

echo "pg-bench-cluster: PostgreSQL on 127.0.0.1:$port (TCP, durable), user storlane, template storlane_template" >&2
if [ $# -eq 0 ]; then
  echo "export PGHOST=127.0.0.1 PGPORT=$port PGUSER=storlane PGDATABASE=postgres STORLANE_PG_TEMPLATE=storlane_template"
  echo "pg-bench-cluster: up until interrupted" >&2
  while :; do sleep 3600; done
fi
"$@"
