/*
 * Sends file names as raw bytes through TextFromNativeBytes and back through NativePath, and
 * requires exactly the same bytes again, even where they are not valid UTF-8. ShownPath gets the
 * same intermediate text and must write each undecodable byte as \x and two hex digits. The check
 * runs once for each row of its data slot.
 */
#include "native_path.h"

#include <QTest>

using namespace zalk;

class NativePathTest : public QObject {
    Q_OBJECT

  private slots:
    void bytesComeBackAsTheyWere_data();
    void bytesComeBackAsTheyWere();
};

void NativePathTest::bytesComeBackAsTheyWere_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("results.csv") << "results.csv";
    QTest::newRow("UTF-8") << QByteArray("r\xC3\xA9sultat.pdf")
                           << QString::fromUtf8("r\xC3\xA9sultat.pdf");
    QTest::newRow("Latin-1 byte") << QByteArray("r\xE9port.pdf") << "r\\xE9port.pdf";
    QTest::newRow("lone bytes") << QByteArray("\xFF\xFE.csv") << "\\xFF\\xFE.csv";
    // E2 opens a three-byte sequence, but the dot comes after 82, so both bytes are escaped and
    // the dot stays.
    QTest::newRow("cut sequence") << QByteArray("res\xE2\x82.csv") << "res\\xE2\\x82.csv";
    // These bytes would decode to U+DC80, half of a surrogate pair, which UTF-8 forbids; each is
    // kept as a byte.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << "\\xED\\xB2\\x80";
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << "\\xC0\\xAF";
    // A byte-order mark anywhere is a character of the name like any other.
    QTest::newRow("BOM first") << QByteArray("\xEF\xBB\xBFout.csv")
                               << QChar(0xFEFF) + QStringLiteral("out.csv");
    QTest::newRow("BOM inside") << QByteArray("x\xEF\xBB\xBF.csv")
                                << QStringLiteral("x") + QChar(0xFEFF) + QStringLiteral(".csv");
    // A character beyond the first plane whose second half lies where stand-ins lie.
    QTest::newRow("U+10080") << QByteArray("\xF0\x90\x82\x80")
                             << QString::fromUtf8("\xF0\x90\x82\x80");
}

void NativePathTest::bytesComeBackAsTheyWere() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString text = TextFromNativeBytes(bytes);
    QCOMPARE(NativePath(text), bytes);
    QCOMPARE(ShownPath(text), shown);
}

QTEST_GUILESS_MAIN(NativePathTest)
#include "native_path_test.moc"
