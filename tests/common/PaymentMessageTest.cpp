// Nonce, parameter text, XML body and request file of the payment gateway.
#include "common/PaymentMessage.h"
#include "platform/AppHome.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <map>

namespace {

// One list of entries in the form name=value with the two texts made from it: the joined
// parameters and the XML body. Order matters in both.
struct ParamCase {
    const char *label;
    std::vector<const char *> entries;
    const char *joined;
    const char *xml;
};

// Decodes as UTF-8 because the entries include Chinese text.
QStringList entriesOf(const ParamCase &c)
{
    QStringList list;
    for (const char *e : c.entries)
        list << QString::fromUtf8(e);
    return list;
}

// Names and values of the body as an XML parser sees them.
std::vector<std::pair<QString, QString>> parseBody(const QString &xml)
{
    std::vector<std::pair<QString, QString>> got;
    // The body is read by Qt's own parser, so an error in ParamsToXml cannot be hidden by a
    // matching one here. The checks are EXPECT because an ASSERT needs a function returning void.
    QXmlStreamReader reader(xml);
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QStringLiteral("xml"));
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // Returns the text of adjacent character data sections as one string and moves on to the
        // end tag, which lets the loop find the next sibling.
        got.emplace_back(name, reader.readElementText());
    }
    // The loop also ends at malformed XML, so the error has to be asked for separately.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return got;
}

} // namespace

class ParamTextTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamTextTest, JoinsUnchanged)
{
    // Values are joined as they are, without URL escaping: "body=a&b=c" keeps its inner ampersand.
    EXPECT_EQ(JoinUrlParams(entriesOf(GetParam())), QString::fromUtf8(GetParam().joined));
}

TEST_P(ParamTextTest, BodyIsExactAndParsesBackToTheEntries)
{
    const QStringList entries = entriesOf(GetParam());
    const QString xml = ParamsToXml(entries);
    EXPECT_EQ(xml, QString::fromUtf8(GetParam().xml));
    std::vector<std::pair<QString, QString>> want;
    for (const QString &e : entries) {
        // Splits at the first equals sign, so "key=k==" gives the name key and the value "k==".
        // Every entry in the cases contains one.
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        want.emplace_back(e.left(eq), e.mid(eq + 1));
    }
    EXPECT_EQ(parseBody(xml), want);
}

// A value containing "]]>" would end its character data section early, so it is split between "]]"
// and ">": "A]]>B" becomes one section holding "A]]" and a second holding ">B". The last case has
// three such ends and so gives four sections. An empty value keeps its element, and an empty list
// still gives the root with its blank.
INSTANTIATE_TEST_SUITE_P(
    Gateway, ParamTextTest,
    ::testing::Values(ParamCase{"EmptyValueInTheMiddle",
                                {"a=1", "b=", "c=3"},
                                "a=1&b=&c=3",
                                "<xml> <a><![CDATA[1]]></a><b><![CDATA[]]></b><c><![CDATA[3]]></c></xml>"},
                      ParamCase{"OrderNumberAndFee",
                                {"out_trade_no=XS25030710001", "total_fee=100"},
                                "out_trade_no=XS25030710001&total_fee=100",
                                "<xml> <out_trade_no><![CDATA[XS25030710001]]></out_trade_no>"
                                "<total_fee><![CDATA[100]]></total_fee></xml>"},
                      ParamCase{"EmptyList", {}, "", "<xml> </xml>"},
                      ParamCase{"AmpersandAndEqualsInAValue",
                                {"body=a&b=c", "key=k=="},
                                "body=a&b=c&key=k==",
                                "<xml> <body><![CDATA[a&b=c]]></body><key><![CDATA[k==]]></key></xml>"},
                      ParamCase{
                          "ChineseText",
                          {"body=惠民超市 <总店>", "mch_id=7551"},
                          "body=惠民超市 <总店>&mch_id=7551",
                          "<xml> <body><![CDATA[惠民超市 <总店>]]></body><mch_id><![CDATA[7551]]></mch_id></xml>"},
                      ParamCase{"CharacterDataEndInAValue",
                                {"body=A]]>B"},
                                "body=A]]>B",
                                "<xml> <body><![CDATA[A]]]]><![CDATA[>B]]></body></xml>"},
                      ParamCase{"CharacterDataEndTwiceAndAtTheEdges",
                                {"body=]]>x]]>]]>"},
                                "body=]]>x]]>]]>",
                                "<xml> <body><![CDATA[]]]]><![CDATA[>x]]]]><![CDATA[>]]]]><![CDATA[>]]></body></xml>"}),
    [](const ::testing::TestParamInfo<ParamCase> &info) { return std::string(info.param.label); });

TEST(RandomNonce, ThirtyTwoCharactersFromTheSixtyTwoAndNeverTheSameTwice)
{
    static const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    constexpr int count = 10000;
    QSet<QString> seen;
    std::map<QChar, int> drawn;
    for (int i = 0; i < count; ++i) {
        const QString nonce = RandomNonce();
        // Asserted rather than expected, so that a broken generator stops at the first bad nonce
        // instead of reporting thousands.
        ASSERT_EQ(nonce.size(), 32) << nonce.toStdString();
        for (const QChar c : nonce) {
            ASSERT_TRUE(alphabet.contains(c)) << nonce.toStdString();
            ++drawn[c];
        }
        seen.insert(nonce);
    }
    // The set drops duplicates, so one repeated nonce would leave it smaller than count.
    EXPECT_EQ(seen.size(), count);
    // 320,000 draws: every character about 5,161 times; a skewed or short range shows.
    ASSERT_EQ(drawn.size(), 62u);
    // The bounds lie about ten standard deviations (roughly 71 each) from the mean, so chance will
    // not trip them. A real bias does: a random byte taken modulo 62 would favour eight characters
    // with 5 of 256 values, about 6,250 draws each.
    for (const auto &[c, n] : drawn) {
        EXPECT_GT(n, 4400) << QString(c).toStdString();
        EXPECT_LT(n, 5900) << QString(c).toStdString();
    }
}

// Works in the home folder provided by HomeTest, under which the function creates tmp.
class TmpFileTest : public HomeTest {
protected:
    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty file.
    QByteArray contentOf(const QString &name) const
    {
        QFile f(homePath() + QStringLiteral("/tmp/") + name);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<missing>");
        return f.readAll();
    }
};

TEST_F(TmpFileTest, WritesTheOrderMarkAndTheUtf8TextIntoANewFolder)
{
    // Makes sure the folder is really missing, otherwise the test would not show that the first
    // write creates it.
    ASSERT_FALSE(QDir(homePath() + QStringLiteral("/tmp")).exists());
    EXPECT_TRUE(WriteTmpFileUtf8(QStringLiteral("empty.xml"), QString()));
    // Even an empty text gives a file of three bytes, the UTF-8 byte order mark.
    EXPECT_EQ(contentOf(QStringLiteral("empty.xml")), QByteArrayLiteral("\xEF\xBB\xBF"));

    const QString text = QStringLiteral("<xml> <body><![CDATA[惠民超市]]></body></xml>");
    EXPECT_TRUE(WriteTmpFileUtf8(QStringLiteral("XS25030710001.xml"), text));
    EXPECT_EQ(contentOf(QStringLiteral("XS25030710001.xml")), QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());

    // Overwriting with shorter text leaves nothing of the earlier request behind.
    EXPECT_TRUE(WriteTmpFileUtf8(QStringLiteral("XS25030710001.xml"), QStringLiteral("ab")));
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBFab"
    // would be read as a single escape.
    EXPECT_EQ(contentOf(QStringLiteral("XS25030710001.xml")), QByteArrayLiteral("\xEF\xBB\xBF"
                                                                                "ab"));
}

TEST_F(TmpFileTest, NamesThatLeaveTheFolderAreRefused)
{
    // Covers both kinds of slash, the two dot names and the empty name. "a/b" and "sub/x.xml"
    // would stay below tmp and are refused all the same: a name has to be a plain file name.
    for (const char *bad : {"../x", "a/b", "sub/x.xml", "a\\b", "..", ".", ""}) {
        EXPECT_FALSE(WriteTmpFileUtf8(QString::fromLatin1(bad), QStringLiteral("x"))) << bad;
    }
    // These are the places where the names with a forward slash would have ended up, so a write
    // that answers false but still leaves a file is noticed.
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/tmp/a/b")));
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/tmp/sub/x.xml")));
}

TEST_F(TmpFileTest, AFolderThatCannotBeWrittenAnswersFalseAndLeavesNoFile)
{
    // A plain file where the folder should be: it can be neither made nor written into.
    QFile blocker(homePath() + QStringLiteral("/tmp"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening for writing has already created the file; closing it leaves an empty plain file
    // under the folder's name.
    blocker.close();
    EXPECT_FALSE(WriteTmpFileUtf8(QStringLiteral("XS25030710001.xml"), QStringLiteral("<xml> </xml>")));
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/tmp/XS25030710001.xml")));
    // The obstacle must still be there: the function may not remove or replace a file to make room
    // for its folder.
    EXPECT_TRUE(QFileInfo(homePath() + QStringLiteral("/tmp")).isFile());
}
