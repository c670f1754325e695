// The member import of 5,000 sheet rows into a database of 50,000 members: reading the
// workbook, staging the rows and the run with its referrer pass, against the floor of the
// same 5,000 member rows inserted by one prepared statement of the SQLite C API in one
// transaction. A second figure imports 100 rows that carry a password, whose salted hash
// dominates its cost; the passwords are hashed on several threads before the rows are
// written, and the third figure gives the speed-up of that hashing against one thread.
#include "common/Password.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "members/MemberImport.h"

#include "bench/BenchSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

const char *const Captions[] = {"会员卡号", "会员姓名", "会员密码", "性别", "出生日期", "会员积分", "卡内金额",
                                "累计消费", "介绍人卡号", "加入日期", "移动电话", "联系地址"};

// The sheet: every tenth member names the member before it as referrer.
QString writeSheet(const QString &path, int rows, bool passwords)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int c = 0; c < int(std::size(Captions)); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), Captions[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray card = QByteArray::number(500000 + r), name = "导入会员" + QByteArray::number(r);
        const QByteArray referrer = r % 10 == 0 ? QByteArray::number(500000 + r - 1) : QByteArray();
        const QByteArray cells[] = {card, name, passwords ? QByteArray("123456") : QByteArray(), "女", "1990/5/3",
                                    "10", "100", "0", referrer, "2024-01-02", "139" + QByteArray::number(10000000 + r),
                                    "北京市"};
        for (int c = 0; c < int(std::size(cells)); ++c)
            if (!cells[c].isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[c].constData(), nullptr);
    }
    workbook_close(book);
    return path;
}

std::unique_ptr<Database> makeMembers(const QString &path, int members)
{
    auto db = Database::open(path, true);
    CreateAllTables(*db);
    Transaction tx(*db);
    db->exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                            "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jf, hy_zjf, hy_zhje, hy_status) "
                            "select 100000 + i, 100000 + i, '会员' || i, 0, 0, 0, 1 from n"),
             {members});
    tx.commit();
    return db;
}

// The floor: the same number of member rows with the same columns, one prepared insert.
double floorInsert(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_mm, hy_jf, hy_zjf, hy_zhje, "
                       "hy_zje, hy_status, hy_sj, hy_qx, hy_dqrq, hy_sr, hy_jrrq, hy_fsn, hy_sex, hy_mobile, "
                       "hy_address) values (?, ?, ?, '', '100001', '100001', '', 10, 10, 100, 0, 1, 1, 0, "
                       "'2100-12-31', '1990-05-03', '2024-01-02', '', '女', ?, '北京市')",
                       -1, &s, nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray sn = QByteArray::number(900000 + r), name = "导入会员" + QByteArray::number(r);
        const QByteArray mobile = "139" + QByteArray::number(10000000 + r);
        sqlite3_bind_text(s, 1, sn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, sn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, mobile.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return t.nsecsElapsed() / 1e6;
}

// Argument: the rows of the sheet; 1 as second argument: every row with a password.
void BM_MemberImport(benchmark::State &state)
{
    useBenchSettings();
    const int rows = int(state.range(0));
    const bool passwords = state.range(1) == 1;
    double project = 0, floor = 0;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/jxc.mdb");
        auto db = makeMembers(file, 50000);
        const QString sheetFile = writeSheet(dir.path() + QStringLiteral("/members.xlsx"), rows, passwords);
        floor += floorInsert(file, rows);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const auto sheet = workbook::readFirstSheet(sheetFile);
        const auto mapping = sheetimport::mapCaptions(*db, sheet->rows.first(), memberimport::Table);
        const auto columns = sheetimport::mappedColumns(mapping);
        auto staged = memberimport::stage(*db, *sheet, columns, true, false);
        imported = memberimport::run(*db, *sheet, columns, staged, {.autoNumber = false}).imported;
        project += t.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["imported"] = imported;
    state.counters["project_ms"] = project / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = project / floor;
}
BENCHMARK(BM_MemberImport)->Args({5000, 0})->Args({100, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument: threads (0: as many as the import takes). The same passwords hashed on one thread
// and on that many; speed-up = one thread's time / their time, efficiency = speed-up / threads.
void BM_HashPasswords(benchmark::State &state)
{
    const int threads = state.range(0) == 0 ? Password::hashThreads() : int(state.range(0));
    const QStringList passwords(4 * threads, QStringLiteral("123456"));
    double one = 0, many = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(Password::hashEach(passwords, 1));
        one += t.nsecsElapsed() / 1e6;
        t.restart();
        benchmark::DoNotOptimize(Password::hashEach(passwords, threads));
        many += t.nsecsElapsed() / 1e6;
    }
    state.counters["threads"] = threads;
    state.counters["hashes"] = double(passwords.size());
    state.counters["one_thread_ms"] = one / double(state.iterations());
    state.counters["threads_ms"] = many / double(state.iterations());
    state.counters["speedup"] = one / many;
    state.counters["efficiency"] = one / many / threads;
}
BENCHMARK(BM_HashPasswords)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
