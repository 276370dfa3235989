/*
 * Tests the text-import helpers. It checks Windows and DOS code-page decoding against the host
 * program's iconv, text search, decimal-separator normalisation, month names and column slicing.
 * It also checks reading integers, numbers and dates, which throw AppError on bad input, and
 * LineReader, which splits bytes into lines. Each data-driven slot has a _data function that fills
 * a table, and QtTest runs the slot once per row. The LineReader cases feed the same bytes from
 * memory and from a temporary file, so both sources must give the same lines and line counts,
 * including where lines cross the 64 KiB chunk borders.
 */
#include "common/AppError.h"
#include "common/RegionalSettings.h"
#include "import/ImportText.h"
#include "import/LineReader.h"

#include "HostProgram.h"

#include <QtTest>

using namespace ImportText;

namespace {
// The expected text comes from iconv, a decoder independent of the tables under test, so a wrong
// table entry cannot pass by agreeing with itself.
QByteArray iconvToUtf8(const char* codePage, const QByteArray& bytes) {
    return HostProgram::iconv(QString::fromLatin1(codePage), QStringLiteral("UTF-8"), bytes);
}

// Drains the reader from wherever it stands, so after unread it returns the stepped-back line
// first. Latin-1 maps each byte to one character, so the returned lines compare byte for byte with
// the expected data.
QStringList readAll(LineReader& reader) {
    QStringList lines;
    QByteArray line;
    while (reader.next(line))
        lines << QString::fromLatin1(line);
    return lines;
}
} // namespace

class TestImportText : public QObject {
    Q_OBJECT
private slots:
    void windows1251MatchesIconv();
    void dosCharTable();
    void findText_data();
    void findText();
    void normaliseDecimal_data();
    void normaliseDecimal();
    void monthNumber();
    void positions();
    void readings_data();
    void readings();
    void lineReader_data();
    void lineReader();
    void lineReaderUnread();
    void lineReaderHoldsLittleOfALargeFile();
};

void TestImportText::windows1251MatchesIconv() {
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x98) // unassigned in windows-1251
            all.append(char(b));
    }
    // The whole range is decoded in one call and must match iconv character for character, so any
    // single table entry that differs from CP1251 fails here.
    QCOMPARE(decodeWindows1251(all), QString::fromUtf8(iconvToUtf8("CP1251", all)));
}

void TestImportText::dosCharTable() {
    // The letters are those of code page 866.
    QByteArray letters;
    for (int b = 0x80; b < 0xB0; ++b)
        letters.append(char(b));
    for (int b = 0xE0; b < 0xF2; ++b)
        letters.append(char(b));
    // Only the two letter ranges are compared with iconv; the rows between them are checked below
    // against a literal instead.
    QCOMPARE(DecodeDosLine(letters), QString::fromUtf8(iconvToUtf8("CP866", letters)));
    // Bytes at the edges of the letter ranges, checked against a literal that does not depend on
    // iconv.
    QCOMPARE(DecodeDosLine("\x80\xAF\xE0\xEF"), u"Апря");

    // The box-drawing rows are not: they read like a Windows export of the table.
    QByteArray box;
    for (int b = 0xB0; b < 0xE0; ++b)
        box.append(char(b));
    // The expected string gives one character per byte, in order from 0xB0, so a change to any
    // entry in these rows fails here.
    QCOMPARE(DecodeDosLine(box), u"---¦+¦¦¬¬¦¦¬---¬L+T+-+¦¦Lг¦T¦=+¦¦TTLL-г++----¦¦-");

    QByteArray tail;
    for (int b = 0xF0; b < 0x100; ++b)
        tail.append(char(b));
    // Bytes 0xF0 to 0xFF, with the last one decoding to a no-break space rather than a plain
    // blank.
    QCOMPARE(DecodeDosLine(tail), u"ЁёЄєЇїЎў°•·v№¤¦\u00A0");

    // Some control bytes below 0x20 also go through the table, while 0x7F and printable ASCII come
    // out unchanged.
    QCOMPARE(DecodeDosLine("\x0F\x14\x15\x7F A|"), u"¤¶§\x7F A|");
    // DosCharTable can be indexed directly by byte value and agrees with what DecodeDosLine
    // produces.
    QCOMPARE(DosCharTable[0xB3], u'\u00A6');
    QCOMPARE(DosCharTable[0xC9], u'\u0433');
}

// FindText gives the 1-based position of the first match and 0 when there is none, so 0 also means
// not found. For example, "/" sits at index 2 of "01/07/2009" and is reported as 3. An empty
// search text gives 0, and the match is case-sensitive.
void TestImportText::findText_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::newRow("start") << "с "
                           << "с 10 января" << 1;
    QTest::newRow("later") << "1 ЕВРО"
                           << "Дата   1 ЕВРО" << 8;
    QTest::newRow("first occurrence") << "/"
                                      << "01/07/2009" << 3;
    QTest::newRow("case counts") << "с "
                                 << "С 10 января" << 0;
    QTest::newRow("absent") << "%"
                            << "8,25" << 0;
    QTest::newRow("empty text") << ""
                                << "abc" << 0;
    QTest::newRow("empty line") << "a"
                                << "" << 0;
}

void TestImportText::findText() {
    QFETCH(QString, what);
    QFETCH(QString, line);
    QFETCH(int, position);
    QCOMPARE(FindText(what, line), position);
}

void TestImportText::normaliseDecimal_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("point to comma") << QChar(',') << "29.3804"
                                    << "29,3804";
    QTest::newRow("comma stays") << QChar(',') << "29,3804"
                                 << "29,3804";
    QTest::newRow("comma to point") << QChar('.') << "29,3804"
                                    << "29.3804";
    QTest::newRow("every one") << QChar('.') << "1,2,3.4"
                               << "1.2.3.4";
}

void TestImportText::normaliseDecimal() {
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // Only the separator is set; every other field keeps the RegionalSettings default.
    RegionalSettings regional;
    regional.decimalSeparator = separator;
    QCOMPARE(NormaliseDecimal(text, regional), result);
}

// MonthNumber returns 1 to 12 for an exact lowercase Russian month name in the requested
// grammatical form, and -1 otherwise.
void TestImportText::monthNumber() {
    const char* genitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                              "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    const char* nominative[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    for (int m = 0; m < 12; ++m) {
        QCOMPARE(MonthNumber(QString::fromUtf8(genitive[m]), MonthForm::Genitive), m + 1);
        QCOMPARE(MonthNumber(QString::fromUtf8(nominative[m]), MonthForm::Nominative), m + 1);
        // Each nominative spelling differs from its genitive one, so asking for the wrong form
        // never matches.
        QCOMPARE(MonthNumber(QString::fromUtf8(nominative[m]), MonthForm::Genitive), -1);
    }
    // The match is exact: a capital letter or a leading blank gives -1, so the text must be
    // trimmed before the call.
    QCOMPARE(MonthNumber(u"Января", MonthForm::Genitive), -1);
    QCOMPARE(MonthNumber(u" января", MonthForm::Genitive), -1);
    QCOMPARE(MonthNumber(u"", MonthForm::Genitive), -1);
}

// Columns are 1-based, and start values below 1 are clamped. In "ab  cd", column 5 is 'c'.
// skipBlanks and token can return one past the end, here 7. token sets end to the column after the
// token: token(line, 1) gives "ab" with end 3. at() returns a null QChar outside the line.
void TestImportText::positions() {
    const QString line = "ab  cd";
    QCOMPARE(chars(line, 0, 2), "ab");
    QCOMPARE(chars(line, -3, 1), "a");
    QCOMPARE(chars(line, 5, 10), "cd");
    QCOMPARE(chars(line, 7, 1), "");
    QCOMPARE(rest(line, 4), " cd");
    QCOMPARE(rest(line, 9), "");
    QCOMPARE(skipBlanks(line, 3), 5);
    QCOMPARE(skipBlanks(line, 1), 1);
    QCOMPARE(skipBlanks(u"ab  ", 3), 5);
    int end = 0;
    QCOMPARE(token(line, 1, &end), "ab");
    QCOMPARE(end, 3);
    QCOMPARE(token(line, 5, &end), "cd");
    QCOMPARE(end, 7);
    QCOMPARE(token(line, 8, &end), "");
    QCOMPARE(at(line, 0), QChar());
    QCOMPARE(at(line, 6), QChar('d'));
}

void TestImportText::readings_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // Which reader runs is chosen by the kind column: integer, number, date, or make for makeDate.
    QTest::addColumn<QString>("result"); // empty: fails
    QTest::newRow("integer") << "integer"
                             << " 12\t"
                             << "12";
    QTest::newRow("integer with sign") << "integer"
                                       << "-3"
                                       << "-3";
    QTest::newRow("integer inner blank") << "integer"
                                         << "1 2"
                                         << "";
    QTest::newRow("integer letters") << "integer"
                                     << "о "
                                     << "";
    QTest::newRow("integer empty") << "integer"
                                   << "  "
                                   << "";
    // readNumber gives a fixed-point value whose count is in ten-thousandths. " 29,3804 " becomes
    // 293804, and 1,5E2 = 150 becomes 1500000. 0,00005 is exactly half a unit and rounds to the
    // even count 0.
    QTest::newRow("number comma") << "number"
                                  << " 29,3804 "
                                  << "293804";
    QTest::newRow("number exponent") << "number"
                                     << "1,5E2"
                                     << "1500000";
    QTest::newRow("number rounds half to even") << "number"
                                                << "0,00005"
                                                << "0";
    // Under the Russian settings the comma is the decimal separator, so a point is rejected rather
    // than converted.
    QTest::newRow("number point under comma settings") << "number"
                                                       << "29.3804"
                                                       << "";
    QTest::newRow("number two separators") << "number"
                                           << "1,2,3"
                                           << "";
    // After trimming, the whole text must be a number, so a trailing unit makes the read fail.
    QTest::newRow("number with unit") << "number"
                                      << "41,4217 руб."
                                      << "";
    QTest::newRow("number empty") << "number"
                                  << ""
                                  << "";
    QTest::newRow("date") << "date"
                          << " 01.07.2009 "
                          << "2009-07-01";
    // With 2026 passed as the reference year, 75 reads as 2075 and 76 as 1976, so two-digit years
    // fall in the hundred years from 1976 to 2075.
    QTest::newRow("date two-digit year, window end") << "date"
                                                     << "01.07.75"
                                                     << "2075-07-01";
    QTest::newRow("date two-digit year, window start") << "date"
                                                       << "01.07.76"
                                                       << "1976-07-01";
    // The day and month are checked against the calendar, not only their ranges, and only dots are
    // accepted as separators.
    QTest::newRow("date not a day") << "date"
                                    << "31.02.2009"
                                    << "";
    QTest::newRow("date slash") << "date"
                                << "01/07/2009"
                                << "";
    QTest::newRow("date empty") << "date"
                                << ""
                                << "";
    // Make rows split the text on single blanks into year, month and day. 2009 was not a leap
    // year, so 29 February throws, and so does month -1.
    QTest::newRow("calendar date") << "make"
                                   << "2009 2 28"
                                   << "2009-02-28";
    QTest::newRow("calendar date invalid") << "make"
                                           << "2009 2 29"
                                           << "";
    QTest::newRow("calendar month -1") << "make"
                                       << "2009 -1 1"
                                       << "";
}

void TestImportText::readings() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, result);
    const RegionalSettings ru = RegionalSettings::russian();
    QString got;
    // An AppError counts as a pass only when the row expects failure, and its message must not be
    // empty.
    try {
        if (kind == "integer") {
            got = QString::number(readInteger(text));
        } else if (kind == "number") {
            got = QString::number(readNumber(text, ru).count());
        } else if (kind == "date") {
            got = readDateText(text, ru, 2026).toString(Qt::ISODate);
        } else {
            const QStringList p = text.split(' ');
            got = makeDate(p[0].toInt(), p[1].toInt(), p[2].toInt()).toString(Qt::ISODate);
        }
    } catch (const AppError& e) {
        QVERIFY2(result.isEmpty(), qPrintable(e.text()));
        QVERIFY(!e.text().isEmpty());
        return;
    }
    // When a read succeeds where failure was expected, the message shows the value that was read.
    QVERIFY2(!result.isEmpty(), qPrintable("read as " + got));
    QCOMPARE(got, result);
}

// A line ends at LF, and a CR just before the LF is dropped. A lone CR is dropped as well, which
// joins its two sides. Empty lines are kept. A last line without an ending is still returned. Byte
// 26 ends the data: the text before it on its line is returned and everything after it is ignored.
void TestImportText::lineReader_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR LF, last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("lone CR dropped") << QByteArray("a\rb\r\r\nc") << QStringList{"ab", "c"};
    QTest::newRow("empty lines kept") << QByteArray("\n\nx\n") << QStringList{"", "", "x"};
    QTest::newRow("byte 26 ends the file") << QByteArray("a\nb\x1A\nc\n") << QStringList{"a", "b"};
    // Byte 26 after the last line ending produces no extra empty line.
    QTest::newRow("byte 26 after the last line") << QByteArray("a\r\n\x1A") << QStringList{"a"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};

    // Files are read in chunks of 64 KiB: lines, line ends and the end mark across the chunk borders.
    constexpr int chunk = 64 * 1024;
    QByteArray across(chunk - 3, 'a');
    across += "\r\nbb\n";
    QTest::newRow("CR LF across a chunk border") << across << QStringList{QString(chunk - 3, 'a'), "bb"};
    // The lone CR is the last byte of the first chunk, at offset 65535. The reader can only tell
    // it is lone after reading the 'b' from the next chunk, which then joins the 'a's.
    QByteArray crAtBorder(chunk - 1, 'a');
    crAtBorder += "\rb\nc";
    QTest::newRow("lone CR at a chunk border") << crAtBorder << QStringList{QString(chunk - 1, 'a') + "b", "c"};
    // At 3 × 65536 + 17 bytes, this one line spans four chunks, so the buffer must grow beyond a
    // single chunk.
    QByteArray longLine(3 * chunk + 17, 'x');
    QTest::newRow("line longer than three chunks")
        << QByteArray("a\n" + longLine + "\nz") << QStringList{"a", QString::fromLatin1(longLine), "z"};
    // The q line ends with LF at offset 131077, and the r's follow. That puts byte 26 at offset
    // 131178, inside the third chunk, which starts at 131072.
    QByteArray late = QByteArray(2 * chunk + 5, 'q') + "\n" + QByteArray(100, 'r') + "\x1A\nignored\n";
    QTest::newRow("byte 26 in the third chunk") << late << QStringList{QString(2 * chunk + 5, 'q'), QString(100, 'r')};
}

void TestImportText::lineReader() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, lines);
    LineReader reader(data);
    QCOMPARE(readAll(reader), lines);
    // After draining, lineNumber equals the number of lines returned.
    QCOMPARE(reader.lineNumber(), lines.size());

    QTemporaryDir dir;
    QFile file(dir.filePath("export.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    // The file is read in chunks but must produce exactly the lines and count of the in-memory
    // reader.
    LineReader fromFile = LineReader::fromFile(file.fileName());
    QCOMPARE(readAll(fromFile), lines);
    QCOMPARE(fromFile.lineNumber(), lines.size());
}

// unread steps back one line: lineNumber drops by one and the next call to next returns that line
// again.
void TestImportText::lineReaderUnread() {
    LineReader reader(QByteArray("one\r\ntwo\r\nthree"));
    QByteArray line;
    QVERIFY(reader.next(line));
    QVERIFY(reader.next(line));
    QCOMPARE(line, "two");
    QCOMPARE(reader.lineNumber(), 2);
    reader.unread();
    QCOMPARE(reader.lineNumber(), 1);
    QCOMPARE(readAll(reader), (QStringList{"two", "three"}));
    QCOMPARE(reader.lineNumber(), 3);

    QTemporaryDir dir;
    // A file that cannot be opened makes fromFile itself throw, before any line is read.
    QVERIFY_THROWS_EXCEPTION(AppError, LineReader::fromFile(dir.filePath("absent.txt")));
#ifdef Q_OS_LINUX
    // A file that opens and then fails to read (this one at offset 0): a failure, not the end of the file.
    LineReader unreadable = LineReader::fromFile("/proc/self/mem");
    QVERIFY_THROWS_EXCEPTION(AppError, unreadable.next(line));
#endif

    // From a file, the line stepped back over may lie in the chunk before the one being read.
    QFile file(dir.filePath("export.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line plus its CR LF ends at offset 65528, inside the first chunk. The second line
    // starts there and ends at 270328, inside the fifth chunk, so stepping back needs data from a
    // chunk that was already passed.
    const QByteArray first(64 * 1024 - 10, 'f');
    const QByteArray second(200 * 1024, 's');
    file.write(first + "\r\n" + second + "\r\nthird");
    file.close();
    LineReader streamed = LineReader::fromFile(file.fileName());
    QVERIFY(streamed.next(line));
    QVERIFY(streamed.next(line));
    QCOMPARE(line, second);
    streamed.unread();
    QVERIFY(streamed.next(line));
    QCOMPARE(line, second);
    streamed.unread();
    // The second unread has no effect, so lineNumber stays 1 rather than dropping to 0.
    streamed.unread(); // one line only
    QCOMPARE(streamed.lineNumber(), 1);
    QCOMPARE(readAll(streamed), (QStringList{QString::fromLatin1(second), "third"}));
}

// Streams 200 000 lines and records the largest buffer capacity seen. A bound of 256 KiB, four
// chunks, shows the reader drops data it has already returned instead of keeping the whole file.
void TestImportText::lineReaderHoldsLittleOfALargeFile() {
    QTemporaryDir dir;
    QFile file(dir.filePath("large.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line = "с 13 января 2009 г.    29,4545\r\n";
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += line;
    for (int i = 0; i < 200; ++i)
        file.write(block); // 6.6 MB
    file.close();
    LineReader reader = LineReader::fromFile(file.fileName());
    QByteArray read;
    qsizetype most = 0;
    int count = 0;
    while (reader.next(read)) {
        ++count;
        most = qMax(most, reader.bufferCapacity());
    }
    QCOMPARE(count, 200'000);
    QVERIFY2(most <= 256 * 1024, qPrintable(QString::number(most)));
}

QTEST_GUILESS_MAIN(TestImportText)
#include "tst_importtext.moc"
