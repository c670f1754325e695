// The benchmarks' PostgreSQL server (bench/pg-bench-cluster.sh: TCP on 127.0.0.1, durable): its
// address from libpq's PGHOST, PGPORT and PGUSER, fresh databases of the books copied from the
// template the script made, and what a bare libpq floor needs: prepared statements sent in one
// pipeline, so that a batch of them costs one round trip.
#pragma once

#include "database/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Ends the benchmark with the server's message when a floor's statement fails.
inline void mustBe(PGresult *res, ExecStatusType want, const char *what, PGconn *c)
{
    if (PQresultStatus(res) != want) {
        fprintf(stderr, "%s: %s\n", what, PQresultErrorMessage(res)[0] ? PQresultErrorMessage(res) : PQerrorMessage(c));
        std::exit(2);
    }
}

inline PGconn *connectServer(const QString &dbname)
{
    const QByteArray db = dbname.toUtf8();
    const char *keys[] = {"dbname", nullptr};
    const char *values[] = {db.constData(), nullptr};
    PGconn *c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        fprintf(stderr, "server: %s\n", PQerrorMessage(c));
        std::exit(2);
    }
    PQclear(PQexec(c, "set client_encoding = 'UTF8'"));
    return c;
}

inline void runOn(PGconn *c, const char *sql)
{
    PGresult *res = PQexec(c, sql);
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        mustBe(res, PGRES_COMMAND_OK, sql, c);
    PQclear(res);
}

// Whether the environment names the benchmarks' server; tells how to start one when not.
inline bool serverGiven()
{
    if (qEnvironmentVariableIsEmpty("PGPORT") || qEnvironmentVariableIsEmpty("STORLANE_PG_TEMPLATE")) {
        fprintf(stderr, "no server: run under bench/pg-bench-cluster.sh\n");
        return false;
    }
    return true;
}

// A new database of the books, named `name` (an older one of the name goes first).
inline ServerSettings freshServerDatabase(const QString &name)
{
    PGconn *admin = connectServer(QStringLiteral("postgres"));
    runOn(admin, ("drop database if exists \"" + name.toUtf8() + "\" with (force)").constData());
    runOn(admin, ("create database \"" + name.toUtf8() + "\" template \""
                  + qEnvironmentVariable("STORLANE_PG_TEMPLATE").toUtf8() + "\"")
                     .constData());
    PQfinish(admin);
    ServerSettings s;
    s.host = qEnvironmentVariable("PGHOST");
    s.port = qEnvironmentVariable("PGPORT");
    s.user = qEnvironmentVariable("PGUSER");
    s.dbname = name;
    return s;
}

// Prepared statements of a floor, sent as one pipeline: `send` queues one, `flush` sends them all
// with one sync and hands back their results (to be cleared by the caller) in order.
class Pipeline {
public:
    explicit Pipeline(PGconn *c) : m_c(c) {}
    PGconn *conn() const { return m_c; }
    void prepare(const char *name, const char *sql)
    {
        PGresult *res = PQprepare(m_c, name, sql, 0, nullptr);
        mustBe(res, PGRES_COMMAND_OK, sql, m_c);
        PQclear(res);
    }
    void send(const char *name, const QList<QByteArray> &params = {})
    {
        if (!m_open) {
            PQenterPipelineMode(m_c);
            m_open = true;
        }
        std::vector<const char *> values;
        for (const QByteArray &p : params)
            values.push_back(p.isNull() ? nullptr : p.constData());
        if (!PQsendQueryPrepared(m_c, name, int(values.size()), values.data(), nullptr, nullptr, 0)) {
            fprintf(stderr, "%s: %s\n", name, PQerrorMessage(m_c));
            std::exit(2);
        }
        m_names.push_back(name);
    }
    // A statement without parameters, unprepared (begin, commit).
    void sendText(const char *sql)
    {
        if (!m_open) {
            PQenterPipelineMode(m_c);
            m_open = true;
        }
        if (!PQsendQueryParams(m_c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
            fprintf(stderr, "%s: %s\n", sql, PQerrorMessage(m_c));
            std::exit(2);
        }
        m_names.push_back(sql);
    }
    std::vector<PGresult *> flush()
    {
        PQpipelineSync(m_c);
        std::vector<PGresult *> out;
        for (const char *name : m_names) {
            PGresult *res = PQgetResult(m_c);
            const ExecStatusType s = PQresultStatus(res);
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
                mustBe(res, PGRES_COMMAND_OK, name, m_c);
            out.push_back(res);
            PQgetResult(m_c); // the end of this statement's results
        }
        PGresult *sync = PQgetResult(m_c);
        mustBe(sync, PGRES_PIPELINE_SYNC, "sync", m_c);
        PQclear(sync);
        PQexitPipelineMode(m_c);
        m_open = false;
        m_names.clear();
        ++m_trips;
        return out;
    }
    static void clear(std::vector<PGresult *> &results)
    {
        for (PGresult *r : results)
            PQclear(r);
        results.clear();
    }
    long trips() const { return m_trips; }

private:
    PGconn *m_c;
    bool m_open = false;
    std::vector<const char *> m_names;
    long m_trips = 0;
};

// Values as the server reads them in an array parameter: {a,b,c}, texts quoted.
inline QByteArray arrayOf(const QList<QByteArray> &items, bool quote)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += quote ? '"' + items[i] + '"' : items[i];
    }
    return out + '}';
}
