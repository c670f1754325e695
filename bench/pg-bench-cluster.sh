#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the PostgreSQL benchmarks, set up as a shop's server
# would be (TCP on 127.0.0.1 at a free port, durable), runs the given command under it and removes
# it afterwards; scripts/pg-test-cluster.sh explains the cluster:
#
#   bench/pg-bench-cluster.sh build/bench/bench_server
#
# The benchmark reads PGHOST, PGPORT and PGUSER; STORLANE_PG_TEMPLATE names the database holding
# what database/PostgresSetup.sql makes, which each benchmark copies into a database of its own.
set -euo pipefail
exec bash "$(cd "$(dirname "$0")/.." && pwd)/scripts/pg-test-cluster.sh" --durable-tcp "$@"
