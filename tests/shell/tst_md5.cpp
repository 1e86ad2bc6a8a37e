// The password digest and the name rules of the login.
#include "md5.h"
#include "qloadwindow.h"

#include <QtTest>

// Checks an MD5 class against known digests, and the rule that turns a typed login name into the
// one sent. The _data slots fill tables of rows, and Qt Test runs the slot of the matching name
// once per row, which fetches the columns by the names given there. The digest tests reach one
// hash by raw bytes, by QString and in pieces, and compare its lower-case hex text.
class Md5Test : public QObject
{
    Q_OBJECT
private slots:
    void rfcVectors_data();
    void rfcVectors();
    void piecewiseEqualsWhole();
    void nonLatinPasswordsStayDistinct();
    void digestIsStable();
    void userNames_data();
    void userNames();
};

void Md5Test::rfcVectors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QByteArray("") << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << "c3fcd3d76192e4007dfb496cca67e13b";
    // 62 bytes: MD5 padding needs at least 9 more, which passes 64, so it runs into a second
    // block.
    QTest::newRow("alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                  << "d174ab98d277d9f5a5611c2c9f419d9f";
    // 80 bytes, so the input itself crosses the 64-byte block boundary.
    QTest::newRow("digits") << QByteArray(
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890")
                            << "57edf4a22be3c955ac49da2e2107b67a";
}

void Md5Test::rfcVectors()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, digest);
    QCOMPARE(MD5(input.constData(), size_t(input.size())).toString(), digest);
    // The inputs are plain ASCII, so their UTF-8 bytes are the same and both constructors must
    // agree.
    QCOMPARE(MD5(QString::fromLatin1(input)).toString(), digest);
}

void Md5Test::piecewiseEqualsWhole()
{
    MD5 md5;
    // The count takes in the trailing space: 8 bytes here and 6 from the next call make the 14 of
    // "message digest".
    md5.update("message ", 8);
    md5.update(QStringLiteral("digest"));
    QCOMPARE(md5.toString(), QStringLiteral("f96b697d7cb7938d525a2f31aaf161d0"));
}

void Md5Test::nonLatinPasswordsStayDistinct()
{
    // Hashed as UTF-8: two passwords that differ only beyond Latin-1 differ in their digests.
    const QString a = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");
    // Differs from the first word in its last letter alone, U+0438 for U+044C. Latin-1 has
    // neither, so a conversion to it would lose the difference.
    const QString b = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u0438");
    QVERIFY(MD5(a).toString() != MD5(b).toString());
    const QByteArray utf8 = a.toUtf8();
    QCOMPARE(MD5(a).toString(), MD5(utf8.constData(), size_t(utf8.size())).toString());
}

void Md5Test::digestIsStable()
{
    MD5 md5(QStringLiteral("pw"));
    const QString first = md5.toString();
    md5.update("more", 4); // ignored once finished
    QCOMPARE(md5.toString(), first);
    QCOMPARE(first.size(), 32);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
}

void Md5Test::userNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("guest");
    QTest::newRow("empty") << ""
                           << "Guest" << true;
    QTest::newRow("guest") << "guest"
                           << "Guest" << true;
    QTest::newRow("Guest is a name") << "Guest"
                                     << "Guest" << false;
    QTest::newRow("ADMINistrator") << "ADMINistrator"
                                   << "Administrator" << false;
    QTest::newRow("administrator") << "administrator"
                                   << "Administrator" << false;
    QTest::newRow("spaces kept") << " anna "
                                 << " anna " << false;
}

void Md5Test::userNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(bool, guest);
    // Starts false, so the guest rows pass only if the call sets it.
    bool isGuest = false;
    QCOMPARE(QLoadWindow::normalisedUser(typed, &isGuest), sent);
    QCOMPARE(isGuest, guest);
}

QTEST_MAIN(Md5Test)
#include "tst_md5.moc"
