// The reader's sums and arithmetic against the embedded engine's own over the same cells: the
// same value of the same type to the last bit, or none known where the engine's cannot be
// followed (a text, a whole number a double cannot hold).
#include "database/ReaderSums.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using readersums::Number;

// A value as the engine or the reader gave it, its type and every digit.
QString shownValue(const QVariant &v)
{
    // NULL is asked for first because a null QVariant can still carry a type and would otherwise
    // be written as a number.
    if (v.isNull())
        return QStringLiteral("NULL");
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // to the last bit. The type stands in front, which keeps a whole 3 from passing for a real 3.
    if (v.typeId() == QMetaType::Double)
        return QStringLiteral("real ") + QString::number(v.toDouble(), 'g', 17);
    return QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + v.toString();
}

// "unknown" is not NULL: NULL is a result, while unknown means that the reader declines to give
// one.
QString shown(const Number &n) { return n.known() ? shownValue(n.value()) : QStringLiteral("unknown"); }

struct CellsCase {
    const char *name;
    // The order matters, since adding doubles rounds at each step and another order can end in a
    // different last bit.
    std::vector<QVariant> cells; // in the order read
    // False where the reader has to report the sum as unknown instead of giving a figure that
    // might differ from the engine's.
    bool known = true;
};

class ReaderSumsTest : public ::testing::TestWithParam<CellsCase> {
protected:
    // Ids follow the order of the cells, and y is 3 in every row. Skipping here keeps the test
    // body from running at all.
    void SetUp() override
    {
        db = Database::openMemory();
        if (!readersums::ReaderSumsExact(*db))
            GTEST_SKIP() << "the engine groups itself";
        db->exec(QStringLiteral("create table t (id integer primary key, x numeric(28,8), y numeric(28,8))"));
        int id = 0;
        for (const QVariant &v : GetParam().cells)
            db->exec(QStringLiteral("insert into t (id, x, y) values (?, ?, 3)"), {++id, v});
    }
    std::unique_ptr<Database> db;
};

// The engine works out five expressions in a single select, and the reader then builds the same
// five from the rows read one by one. Both lists hold texts with type and digits, so a single
// comparison covers them.
TEST_P(ReaderSumsTest, SumsMaximaAndFiguresAreTheEnginesOwn)
{
    // Adding 0.0 makes the division a real one, which asReal repeats on the reader's side. For 3,
    // 4 and -2 the sums are 5 and 9: the quotient is 0.56 after rounding, while a whole-number
    // division would give 0.
    const QStringList expressions{QStringLiteral("sum(x)"), QStringLiteral("max(x)"), QStringLiteral("sum(x * y)"),
                                  QStringLiteral("abs(round((sum(x) + 0.0) / sum(y), 2))"),
                                  QStringLiteral("round(sum(x) * sum(y), 1)")};
    QStringList want;
    // Dereferenced without a check because an aggregate without "group by" returns exactly one
    // row.
    const Row r =
        *db->one(QStringLiteral("select ") + expressions.join(QStringLiteral(", ")) + QStringLiteral(" from t"));
    for (int c = 0; c < expressions.size(); ++c)
        want << shownValue(r.value(c));
    readersums::Sum x, xy, y;
    readersums::Max most;
    db->forEach(QStringLiteral("select x, x * y, y from t order by id"), {}, [&](const RowView &row) {
        x.add(Number::of(row, 0));
        xy.add(Number::of(row, 1));
        y.add(Number::of(row, 2));
        most.add(Number::of(row, 0));
    });
    // Must keep the order of the expressions above, as the lists are compared place by place.
    const QStringList got{shown(x.result()), shown(most.result()), shown(xy.result()),
                          shown(absolute(rounded(quotient(asReal(x.result()), y.result()), 2))),
                          shown(rounded(times(x.result(), y.result()), 1))};
    if (!GetParam().known) {
        EXPECT_EQ(got.first(), QStringLiteral("unknown"));
        return;
    }
    EXPECT_EQ(got, want);
}

// The whole number 9007199254740993 is 2^53 + 1, the first one a double cannot hold. In the last
// case SQLite would read the text as its leading 3 and sum on, so the reader has to give up.
INSTANTIATE_TEST_SUITE_P(Cells, ReaderSumsTest,
                         ::testing::Values(CellsCase{"Whole", {3, 4, -2}},
                                           CellsCase{"WholeThenFractions", {2, 0.1, 0.2}},
                                           CellsCase{"FractionsThenWhole", {0.1, 0.2, 2}},
                                           CellsCase{"WithNulls", {QVariant(), 5, QVariant()}},
                                           CellsCase{"NullsAlone", {QVariant(), QVariant()}},
                                           CellsCase{"ThirdsAndHalves", {1.0 / 3, 2.5, -0.125, 7.333}},
                                           CellsCase{"EqualWholeAndFraction", {5, 5.0, 4.5}},
                                           CellsCase{"NegativeToZero", {-0.1, 0.1}},
                                           CellsCase{"TooLargeForADouble", {qint64(9007199254740993), 1}, false},
                                           CellsCase{"Text", {3, QStringLiteral("3件")}, false}),
                         [](const ::testing::TestParamInfo<CellsCase> &i) { return std::string(i.param.name); });

// A row the reader worked out reads as the engine's row of the same values reads.
TEST(ReaderValuesRow, ReadsAsTheEnginesRow)
{
    auto db = Database::openMemory();
    if (!readersums::ReaderSumsExact(*db))
        GTEST_SKIP() << "the engine groups itself";
    // The cells probe where readings part: 0.1 + 0.2 needs all 17 digits, the two texts begin with
    // or form a number, and the last cell is NULL. Selected as bare parameters they have no column
    // type that could convert them.
    const Params cells{0.1 + 0.2, 12.0, -2.75e-7, qint64(-42), QStringLiteral("12.5盒"), QStringLiteral("7e2"),
                       QVariant()};
    QStringList want, got;
    // Takes the common base of both rows, so the engine's row and the reader's go through the same
    // five readings of each cell: value, text, number, whole number and null.
    const auto read = [](const RowView &r, int columns) {
        QStringList out;
        for (int c = 0; c < columns; ++c)
            out << QStringLiteral("%1 '%2' %3 %4 %5")
                       .arg(shownValue(r.value(c)), r.text(c), QString::number(r.num(c), 'g', 17))
                       .arg(r.integer(c))
                       .arg(r.isNull(c));
        return out;
    };
    db->forEach(QStringLiteral("select ?, ?, ?, ?, ?, ?, ?"), cells,
                [&](const RowView &r) { want = read(r, int(cells.size())); });
    readersums::ValuesRow row(int(cells.size()));
    for (int c = 0; c < cells.size(); ++c)
        row.set(c, cells.at(c));
    got = read(row, int(cells.size()));
    EXPECT_EQ(got, want);
}

} // namespace
