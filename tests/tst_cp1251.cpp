// The code-page encoder against Qt's own windows-1251 codec, character by character.
#include "catalogue/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

// Compares the program's single-character conversions with Qt's windows-1251 codec in both
// directions, first over the 256 byte values, then over the Basic Multilingual Plane without its
// surrogates. The last test turns to whole strings and holds the rule that a character the code
// page lacks becomes one question mark. The tests share no state, so they can run in whatever
// order.
class TestCp1251 : public QObject {
    Q_OBJECT
private slots:
    // Qt's codec passes 0x98 through as U+0098; the code page leaves it unassigned, and so does the program
    // in both directions, so that no result file can hold it.
    void everyByteOfTheCodePage()
    {
        QStringDecoder decoder("windows-1251");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
            QCOMPARE(decoded.size(), 1);
            const char16_t c = decoded.at(0).unicode();
            QVERIFY(c != 0xFFFD);
            const auto mine = Cp1251Byte(c);
            const auto back = Cp1251Char(static_cast<unsigned char>(b));
            if (b == 0x98) {
                QVERIFY(!mine.has_value());
                QVERIFY(!back.has_value());
                continue;
            }
            QVERIFY2(mine.has_value(), qPrintable(QString::number(b, 16)));
            QCOMPARE(int(*mine), b);
            QVERIFY2(back.has_value(), qPrintable(QString::number(b, 16)));
            QCOMPARE(int(*back), int(c));
        }
        // In a whole string the unassigned byte becomes U+FFFD instead of stopping the conversion.
        // The z is no hex digit, so it ends the escape before it.
        QCOMPARE(FromCp1251("\xC0\x98z"), std::u16string(u"\u0410\uFFFDz"));
    }

    void everyBmpCharacterAgreesWithQt()
    {
        QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
        // Zero is left out because ConvertInvalidToNull writes a zero byte for a character the
        // codec lacks, and the two could not be told apart. A new encoder per character keeps one
        // failure from marking the next character as an error.
        for (int c = 1; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QChar ch(static_cast<char16_t>(c));
            QStringEncoder fresh("windows-1251", QStringConverter::Flag::ConvertInvalidToNull);
            const QByteArray qt = fresh.encode(QString(ch));
            const bool qtHas = !fresh.hasError() && qt.size() == 1 && (qt[0] != '\0' || c == 0) && c != 0x98;
            const auto mine = Cp1251Byte(static_cast<char16_t>(c));
            QVERIFY2(mine.has_value() == qtHas, qPrintable(QString::number(c, 16)));
            if (mine)
                QCOMPARE(static_cast<unsigned char>(qt[0]), *mine);
        }
    }

    void textsOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << QStringLiteral("Ёлка, ёж") << QByteArray("\xA8\xEB\xEA\xE0, \xB8\xE6");
        QTest::newRow("euro and dash") << QStringLiteral("€—№") << QByteArray("\x88\x97\xB9");
        QTest::newRow("chinese") << QStringLiteral("да中") << QByteArray("\xE4\xE0?");
        QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    }
    void textsOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToCp1251(text.toStdU16String())), bytes);
        // The expected bytes serve both checks, which works as long as no sample text has a
        // question mark of its own.
        QCOMPARE(IsCp1251(text.toStdU16String()), !bytes.contains('?'));
    }
};

QTEST_APPLESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
