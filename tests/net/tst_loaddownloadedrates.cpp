/*
 * Tests processRateResponse and LoadDownloadedRates. Together they take the currency service's XML
 * answer for one series, save it to a file, parse its records and store them through a TableObject
 * backed by a test database. Most cases start from the TypedByHand fixture, whose hand-entered
 * rate must survive every download, and then compare the table's rows, the messages shown through
 * ScriptedPrompts and the outcome. Database failures are forced with a trigger or with a second
 * connection holding the write lock. An unwritable working folder is forced by putting a plain
 * file in its place.
 */
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "common/AppError.h"
#include "net/LoadDownloadedRates.h"
#include "net/RateDownload.h"
#include "store/SeriesFacts.h"
#include "store/TableObject.h"

#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

class TestLoadDownloadedRates : public QObject {
    Q_OBJECT
private slots:
    void responses_data();
    void responses();
    void failingDatabaseKeepsWhatWasStored();
    void databaseHeldByAnotherConnection();
    void unwritableWorkingFolderUsesCache();
    void onlyTheAskedDays_data();
    void onlyTheAskedDays();
};

namespace {
// The declared encoding is windows-1251, which the rows below rely on to read byte 0xA0 as a
// no-break space.
const QByteArray kDeclaration1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
const QByteArray kRoot = "<ValCurs ID=\"R01235\" DateRange1=\"01.03.2001\" DateRange2=\"05.03.2001\" "
                         "name=\"Foreign Currency Market Dynamic\">";

// Puts the value in both Value and VunitRate. Date, nominal and value are inserted as given, so
// malformed fields can be tested.
QByteArray record(const char* date, const char* nominal, const QByteArray& value) {
    return QByteArray("<Record Date=\"") + date + "\" Id=\"R01235\"><Nominal>" + nominal + "</Nominal><Value>" + value +
           "</Value><VunitRate>" + value + "</VunitRate></Record>";
}

// The whole answer on one line, with no whitespace between records.
QByteArray oneLine(const QList<QByteArray>& records) {
    return kDeclaration1251 + kRoot + records.join() + "</ValCurs>";
}

// Encodes text as windows-1251 bytes, so the name attribute holds non-ASCII bytes that the parser
// must decode.
QByteArray cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// The table's rows, newest first, as "date nominal rate upd dt".
QStringList rowsOf(TableObject& table) {
    // Columns are read by position: 0 date, 1 nominal, 2 rate with four decimals, 3 upd, and 4 dt
    // or a dash when it is empty. The hand-typed row prints exactly as kTypedByHand.
    QStringList rows;
    for (int i = 0; i < table.recordCount(); ++i) {
        const TableRow& r = table.row(i);
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.values[0].toDate().toString("dd.MM.yyyy"), r.values[1].toString(),
                         QString::number(r.values[2].toDouble(), 'f', 4), r.values[3].toString(),
                         r.values[4].isValid() ? r.values[4].toDate().toString("dd.MM.yyyy") : QStringLiteral("-"));
    }
    return rows;
}

// Every case starts with a rate of 01.03.2001 typed by hand, which no download may change.
const QString kTypedByHand = "01.03.2001 1 30.0000 0 05.03.2001";

// The dollar series with the record typed by hand, open in a table object.
struct TypedByHand {
    TestDb db;
    Clock clock;
    // Members are initialised in declaration order, so the table is built after the db and clock
    // it uses.
    TableObject table{db.db(), Layout::Currency, "USD", RegionalSettings::russian(), clock};
    ScriptedPrompts prompts;
    // The hand-typed row is added before open() so that the table loads it. Today comes from
    // testToday(), so date checks do not depend on the real clock.
    TypedByHand() {
        db.add("USD", QDate(2001, 3, 1), 1, 30.0, 0, QDate(2001, 3, 5));
        clock.setToday(testToday());
        table.open();
    }
};
} // namespace

void TestLoadDownloadedRates::responses_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // Downloaded rows get 3 in the upd column and no dt, while the typed row keeps 0 and its dt.
    // The answer's record for the typed day does not replace the typed row. Rows come newest
    // first.
    QTest::newRow("one line, as the service answers today")
        << oneLine({record("01.03.2001", "1", "28,6100"), record("02.03.2001", "1", "28,6200"),
                    record("03.03.2001", "1", "28,6500")})
        << QStringList{"03.03.2001 1 28.6500 3 -", "02.03.2001 1 28.6200 3 -", kTypedByHand} << none;

    // Whitespace and line breaks around the Nominal and Value text are trimmed.
    QTest::newRow("pretty-printed, fields on their own lines")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n" + kRoot +
                      "\n  <Record Date=\"02.03.2001\" Id=\"R01235\">\n    <Nominal>\n      1\n    </Nominal>\n"
                      "    <Value>28,6200</Value>\n  </Record>\n  <Record Date=\"03.03.2001\" Id=\"R01235\">"
                      "<Nominal>1</Nominal>\n<Value>\n28,6500\n</Value></Record>\n</ValCurs>\n")
        << QStringList{"03.03.2001 1 28.6500 3 -", "02.03.2001 1 28.6200 3 -", kTypedByHand} << none;

    // CR CR LF line ends must not disturb parsing.
    QTest::newRow("lines ending in CR CR LF")
        << QByteArray(kDeclaration1251 + "\r\r\n" + kRoot + "\r\r\n" + record("02.03.2001", "1", "28,6200") +
                      "\r\r\n</ValCurs>\r\r\n")
        << QStringList{"02.03.2001 1 28.6200 3 -", kTypedByHand} << none;

    // Byte 0xA0 separates thousands here, so "2 850,0000" with that byte reads as 2850.
    QTest::newRow("windows-1251 text with a no-break space between thousands")
        << QByteArray(kDeclaration1251 + "<ValCurs ID=\"R01235\" name=\"" + cp1251("Динамика курса") + "\">" +
                      record("02.03.2001", "100",
                             "2\xA0"
                             "850,0000") +
                      "</ValCurs>")
        << QStringList{"02.03.2001 100 2850.0000 3 -", kTypedByHand} << none;

    // In UTF-8 the same space is the two bytes C2 A0, and a plain space also separates thousands,
    // so "28 345 678,5" reads as 28345678.5.
    QTest::newRow("utf-8 with no-break space and blank separators")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + kRoot +
                      record("02.03.2001", "100",
                             "2\xC2\xA0"
                             "850,0000") +
                      record("03.03.2001", "1000000", "28 345 678,5") + "</ValCurs>")
        << QStringList{"03.03.2001 1000000 28345678.5000 3 -", "02.03.2001 100 2850.0000 3 -", kTypedByHand} << none;

    // Nominals may have several digits, and the value is stored as given, not divided by the
    // nominal.
    QTest::newRow("nominals of several digits")
        << oneLine({record("02.03.2001", "100", "2828,2829"), record("03.03.2001", "10000", "283141,5")})
        << QStringList{"03.03.2001 10000 283141.5000 3 -", "02.03.2001 100 2828.2829 3 -", kTypedByHand} << none;

    QTest::newRow("empty range") << QByteArray(kDeclaration1251 + kRoot + "</ValCurs>") << QStringList{kTypedByHand}
                                 << none;

    // For a repeated date the first record is kept and the later 99,0000 is dropped with no
    // message.
    QTest::newRow("a date repeated is stored once, as it first occurs")
        << oneLine({record("02.03.2001", "1", "28,6200"), record("02.03.2001", "1", "99,0000")})
        << QStringList{"02.03.2001 1 28.6200 3 -", kTypedByHand} << none;

    // Five records are bad: one has no Value, and the others use a dot, letters, an exponent
    // written with e, and one written with E. Only one record survives, and the count appears in a
    // single message.
    QTest::newRow("records without a whole value are left out and counted")
        << oneLine({QByteArray("<Record Date=\"02.03.2001\" Id=\"R01235\"><Nominal>1</Nominal></Record>"),
                    record("03.03.2001", "1", "28.6500"), record("04.03.2001", "1", "28,67AB"),
                    record("05.03.2001", "1", "28,6700"), record("06.03.2001", "1", "41e4217"),
                    record("07.03.2001", "1", "2,8E1")})
        << QStringList{"05.03.2001 1 28.6700 3 -", kTypedByHand}
        << QStringList{"Пропущено записей с неверными данными: 5."};

    // An impossible day, an ISO date, an empty nominal, a zero nominal and a missing Date
    // attribute each cause a record to be skipped, five in all.
    QTest::newRow("records without a readable date or nominal are left out")
        << oneLine({record("31.02.2001", "1", "28,6200"), record("2001-03-03", "1", "28,6500"),
                    record("04.03.2001", "", "28,6600"), record("05.03.2001", "0", "28,6700"),
                    QByteArray("<Record Id=\"R01235\"><Nominal>1</Nominal><Value>28,6800</Value></Record>")})
        << QStringList{kTypedByHand} << QStringList{"Пропущено записей с неверными данными: 5."};

    // An answer that is not read as a whole ValCurs document gets this message and NotRateData,
    // and nothing is stored.
    const QStringList notRates{"Получен ответ, не содержащий данных о курсах валют.\nДанные не загружены."};
    QTest::newRow("the protection page in HTML")
        << QByteArray("<html><head><title>Access denied</title></head><body><p>Please wait<br></p></body></html>")
        << QStringList{kTypedByHand} << notRates;
    QTest::newRow("well-formed XML of another kind")
        << QByteArray("<?xml version=\"1.0\"?><Error><Record Date=\"02.03.2001\"><Nominal>1</Nominal>"
                      "<Value>28,62</Value></Record></Error>")
        << QStringList{kTypedByHand} << notRates;
    // A cut-off answer stores nothing, even though a full record comes before the cut.
    QTest::newRow("cut off after a whole record stores nothing")
        << QByteArray(kDeclaration1251 + kRoot + record("02.03.2001", "1", "28,6200") + "<Record Date=\"03.03")
        << QStringList{kTypedByHand} << notRates;
    QTest::newRow("empty answer") << QByteArray() << QStringList{kTypedByHand} << notRates;
}

void TestLoadDownloadedRates::responses() {
    QFETCH(QByteArray, document);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);

    TypedByHand f;
    TestDb& db = f.db;
    TableObject& table = f.table;
    ScriptedPrompts& prompts = f.prompts;
    const Clock& clock = f.clock;
    const QString temp = db.dir() + "/temp.xml";

    // The answer is saved at the path given and then read; the file check below relies on this.
    const RateDownloadResult result = processRateResponse(document, table, prompts, temp);
    QCOMPARE(rowsOf(table), rows);
    QCOMPARE(prompts.texts(), messages);
    // NotRateData must be reported exactly when the not-rates message was shown.
    QCOMPARE(result.outcome == RateDownloadOutcome::NotRateData,
             messages == QStringList{"Получен ответ, не содержащий данных о курсах валют.\nДанные не загружены."});

    // The file holds the answer and one line break; what is stored is in the file, not only in memory.
    QFile saved(temp);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file holds the answer plus one newline, even when the answer is empty.
    QCOMPARE(saved.readAll(), document + "\n");
    // A second TableObject on the same series shows that the rows reached the database, not only
    // the first table.
    TableObject reread(db.db(), Layout::Currency, "USD", RegionalSettings::russian(), clock);
    reread.open();
    QCOMPARE(rowsOf(reread), rows);
    // A stored answer tells the day through which the rate is known; an answer that is no rate data tells none.
    const QDate covered = SeriesFacts(db.db()).coveredThrough("USD");
    // coveredThrough stays invalid for NotRateData. For an answer with kRoot it is the root's
    // DateRange2, even when the range holds no records.
    if (result.outcome == RateDownloadOutcome::NotRateData)
        QCOMPARE(covered, QDate());
    else if (document.contains(kRoot))
        QCOMPARE(covered, QDate(2001, 3, 5));
}

void TestLoadDownloadedRates::failingDatabaseKeepsWhatWasStored() {
    TestDb db;
    Clock clock;
    TableObject table(db.db(), Layout::Currency, "USD", RegionalSettings::russian(), clock);
    table.open();
    // A trigger that refuses one date stands for a database that fails in the middle of the run.
    db.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON USD WHEN NEW.CURDATE = '2001-03-03' "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ScriptedPrompts prompts;
    const QString temp = db.dir() + "/temp.xml";
    // saveResponse writes the answer to the file that LoadDownloadedRates then reads.
    saveResponse(oneLine({record("02.03.2001", "1", "28,6200"), record("03.03.2001", "1", "28,6500"),
                          record("04.03.2001", "1", "28,6600")}),
                 temp);
    try {
        // Expected to throw an AppError whose text gives the count written, 1, and ends with the
        // database's own message.
        LoadDownloadedRates(table, prompts, temp);
        QFAIL("no failure");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), QStringLiteral("Курсы сохранены не все: база данных не приняла значения записи; в таблицу "
                                          "«USD» записано курсов: 1, остальные не записаны. (disk full)"));
    }
    // After the failure the table holds no pending changes and agrees with the database, which has
    // one row and no open transaction.
    QVERIFY(!table.hasPending());
    QCOMPARE(rowsOf(table), QStringList{"02.03.2001 1 28.6200 3 -"});
    QCOMPARE(db.count("USD"), 1);
    QVERIFY(!db.db().inTransaction());
}

void TestLoadDownloadedRates::databaseHeldByAnotherConnection() {
    TestDb db;
    db.add("USD", QDate(2001, 3, 1), 1, 30.0, 0, QDate(2001, 3, 5));
    Clock clock;
    TableObject table(db.db(), Layout::Currency, "USD", RegionalSettings::russian(), clock);
    table.open();
    ScriptedPrompts prompts;
    const QString temp = db.dir() + "/temp.xml";
    saveResponse(oneLine({record("02.03.2001", "1", "28,6200"), record("03.03.2001", "1", "28,6500")}), temp);
    // Another program writes to the file and holds it.
    Database other;
    other.open(db.path());
    other.exec("BEGIN IMMEDIATE");
    try {
        LoadDownloadedRates(table, prompts, temp);
        QFAIL("no failure");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), QStringLiteral("Курсы не сохранены: база данных занята другой программой; в таблицу «USD» "
                                          "ничего не записано. (database is locked)"));
    }
    // ROLLBACK releases the lock, so the retry below can succeed.
    other.exec("ROLLBACK");
    QVERIFY(!db.db().inTransaction());
    // Nothing was written while the lock was held, and the typed row is untouched.
    QCOMPARE(rowsOf(table), QStringList{kTypedByHand});
    QCOMPARE(db.count("USD"), 1);
    // Once it is free again, the same answer is stored.
    LoadDownloadedRates(table, prompts, temp);
    // The answer's two rows join the typed one, giving three.
    QCOMPARE(db.count("USD"), 3);
}

void TestLoadDownloadedRates::unwritableWorkingFolderUsesCache() {
    TestDb db;
    Clock clock;
    TableObject table(db.db(), Layout::Currency, "USD", RegionalSettings::russian(), clock);
    table.open();
    ScriptedPrompts prompts;
    QTemporaryDir cache;
    // XDG_CACHE_HOME moves the cache location on Linux to a temporary folder, so the fallback copy
    // lands where the test can find it.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    // A "folder" that is a plain file takes no temp.xml, whoever the user is.
    QFile blocker(db.dir() + "/work");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray answer = oneLine({record("02.03.2001", "1", "28,6200")});
    // The working path lies inside a plain file, so saving there fails and the answer goes to
    // cachedTempXmlPath instead. The outcome stays Processed and no prompt is shown.
    const RateDownloadResult result = processRateResponse(answer, table, prompts, db.dir() + "/work/temp.xml");
    QCOMPARE(result.outcome, RateDownloadOutcome::Processed);
    QCOMPARE(result.loaded.added, 1);
    QCOMPARE(result.savedAt, cachedTempXmlPath());
    // XDG_CACHE_HOME on Linux; Windows keeps its own cache folder.
    QVERIFY(result.savedAt.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    QFile saved(result.savedAt);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), answer + "\n");
    QVERIFY(prompts.shown.isEmpty());

    // Without any folder for the copy the answer is still stored.
    QFile cacheBlocker(cache.filePath("blocked"));
    QVERIFY(cacheBlocker.open(QIODevice::WriteOnly));
    cacheBlocker.close();
    qputenv("XDG_CACHE_HOME", cache.filePath("blocked").toUtf8());
    const RateDownloadResult fromMemory = processRateResponse(oneLine({record("03.03.2001", "1", "28,6500")}), table,
                                                              prompts, db.dir() + "/work/temp.xml");
    QCOMPARE(fromMemory.savedAt, QString());
    QCOMPARE(fromMemory.loaded.added, 1);
    QCOMPARE(db.count("USD"), 2);
    // Unset so that later tests use the default cache location.
    qunsetenv("XDG_CACHE_HOME");
}

void TestLoadDownloadedRates::onlyTheAskedDays_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("outcome");
    // Records outside AskedDays, one before and one after it, are skipped and counted in one
    // message, while the record inside is stored.
    QTest::newRow("a future and a past record left out")
        << oneLine({record("05.01.1999", "1", "22,0000"), record("02.03.2001", "1", "28,6200"),
                    record("01.01.2031", "1", "28,7000")})
        << QStringList{"02.03.2001 1 28.6200 3 -", kTypedByHand}
        << QStringList{"Пропущено записей вне запрошенного периода: 2."} << int(RateDownloadOutcome::Processed);
    // Going from 28,62 to 143,1 is a factor of exactly 5. Such a jump refuses the whole answer
    // with Refused: the message names the day and value, and not even the earlier plausible record
    // is stored.
    QTest::newRow("a jump by 5 refuses the whole answer")
        << oneLine({record("02.03.2001", "1", "28,6200"), record("03.03.2001", "1", "143,1000")})
        << QStringList{kTypedByHand}
        << QStringList{"Ответ содержит неправдоподобное значение: 03.03.2001 143,1.\nДанные не загружены."}
        << int(RateDownloadOutcome::Refused);
}

void TestLoadDownloadedRates::onlyTheAskedDays() {
    QFETCH(QByteArray, document);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(int, outcome);
    TypedByHand f;
    const RateDownloadResult result = processRateResponse(document, f.table, f.prompts, f.db.dir() + "/temp.xml",
                                                          AskedDays{QDate(2001, 3, 2), QDate(2001, 3, 5)});
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(f.prompts.texts(), messages);
    // Comparing the database row count with the expected rows shows that skipped or refused
    // records never reach the database.
    QCOMPARE(f.db.count("USD"), rows.size());
    QCOMPARE(rowsOf(f.table), rows);
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestLoadDownloadedRates)
#include "tst_loaddownloadedrates.moc"
