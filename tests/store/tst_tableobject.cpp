#include "TestDb.h"
#include "common/AppError.h"
#include "store/IndicatorStore.h"
#include "store/TableObject.h"

#include <QtTest>

class TestTableObject : public QObject {
    Q_OBJECT
private slots:
    void emptyTable();
    void newestFirstAndCursor();
    void namesWithoutRegardToCase();
    void unknownTableRefused();
    void twoOtherCurrencyTables();
    void downloadStyleRecord();
    void uniqueDateRefused();
    void editKeepsOrderAndFile();
    void textConversions();
    void countByDate();
    void newestRecord_data();
    void newestRecord();
    void removeRecord();
    void missingDatabase();
    void notADatabase();
    void missingColumn();
    void olderRowsWhenReached_data();
    void olderRowsWhenReached();
    void unreadableOlderDates();

private:
    RegionalSettings m_ru = RegionalSettings::russian();
    Clock m_clock;
};

void TestTableObject::emptyTable() {
    TestDb t;
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.open();
    QCOMPARE(usd.recordCount(), 0);
    QCOMPARE(usd.displayText(u"CURDATE"), QString());
    usd.first();
    QVERIFY(usd.eof());
    usd.last();
    QVERIFY(usd.eof());
    usd.next();
    QVERIFY(usd.eof());
    QCOMPARE(usd.currentRow(), -1);
    QCOMPARE(usd.asFixed4(u"KURS").count(), 0);
    QCOMPARE(usd.findDate(QDate(2009, 1, 1)), -1);
}

void TestTableObject::newestFirstAndCursor() {
    TestDb t;
    t.add(QStringLiteral("USD"), QDate(2009, 1, 10), 1, 29.3804, 1, QDate(2009, 1, 12));
    t.add(QStringLiteral("USD"), QDate(2009, 1, 14), 1, 29.9, 2);
    t.add(QStringLiteral("USD"), QDate(2009, 1, 13), 1, 29.5, 3);
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.open();
    QCOMPARE(usd.recordCount(), 3);
    // Right after opening the cursor stands on the newest record.
    QCOMPARE(usd.displayText(u"CURDATE"), QStringLiteral("14.01.2009"));
    QStringList walk;
    for (usd.first(); !usd.eof(); usd.next())
        walk << usd.displayText(u"CurDate");
    QCOMPARE(walk, (QStringList{"14.01.2009", "13.01.2009", "10.01.2009"}));
    usd.last();
    QCOMPARE(usd.displayText(u"curdate"), QStringLiteral("10.01.2009"));
    QCOMPARE(usd.displayText(u"KURS"), QStringLiteral("29,3804"));
    QCOMPARE(usd.displayText(u"DT"), QStringLiteral("12.01.2009"));
    QCOMPARE(usd.asInteger(u"UPD"), 1);
    QCOMPARE(usd.findDate(QDate(2009, 1, 13)), 1);
}

void TestTableObject::namesWithoutRegardToCase() {
    TestDb t;
    t.add(QStringLiteral("MROT"), QDate(2006, 5, 1), 100.0, 1100.0, 1);
    TableObject stavka(t.db(), Layout::MrotRefin, QStringLiteral("mrot"), m_ru, m_clock);
    stavka.open();
    QCOMPARE(stavka.recordCount(), 1);
    QCOMPARE(stavka.tableName(), QStringLiteral("mrot"));
    QCOMPARE(stavka.displayText(u"razmer2"), QStringLiteral("1100"));
    QCOMPARE(stavka.displayText(u"Razmer"), QStringLiteral("100"));
    stavka.pointAt(QStringLiteral("REFIN"));
    QCOMPARE(stavka.recordCount(), 0);
}

void TestTableObject::unknownTableRefused() {
    TestDb t;
    TableObject kurs(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    // Nothing from outside reaches the statement text: an unknown name or another layout's table is refused.
    for (const QString& bad :
         {QStringLiteral("USD\"; DROP TABLE USD; --"), QStringLiteral("MROT"), QStringLiteral("XYZ")}) {
        try {
            kurs.setTableName(bad);
            QFAIL("accepted");
        } catch (const AppError& e) {
            QVERIFY(e.text().contains(bad));
        }
    }
    QCOMPARE(kurs.tableName(), QStringLiteral("USD"));
    QCOMPARE(t.count(QStringLiteral("USD")), 0);
}

void TestTableObject::twoOtherCurrencyTables() {
    TestDb t;
    t.add(QStringLiteral("DEM"), QDate(1998, 1, 6), 1, 3.3, 0);
    t.add(QStringLiteral("AUD"), QDate(2009, 1, 10), 1, 19.5, 3);
    t.add(QStringLiteral("AUD"), QDate(2009, 1, 11), 1, 19.6, 3);
    IndicatorStore store(t.db(), m_ru, m_clock);
    store.tKurs.pointAt(QStringLiteral("DEM"));
    store.makeActive(store.tKurs);
    QCOMPARE(store.active().recordCount(), 1);
    QCOMPARE(store.active().displayText(u"KURS"), QStringLiteral("3,3"));
    store.tKurs.pointAt(QStringLiteral("AUD"));
    store.makeActive(store.tKurs);
    QCOMPARE(store.active().recordCount(), 2);
    QCOMPARE(store.active().displayText(u"CURDATE"), QStringLiteral("11.01.2009"));
    QCOMPARE(&store.active(), &store.tKurs);
    store.makeActive(store.tStavka);
    QVERIFY(!store.tKurs.isOpen());
    QVERIFY(store.tStavka.isOpen());
}

void TestTableObject::downloadStyleRecord() {
    TestDb t;
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.open();
    usd.append();
    usd.setText(u"CURDATE", QStringLiteral("02.03.2001"));
    usd.setText(u"NOMINAL", QStringLiteral("1"));
    usd.setText(u"KURS", QStringLiteral("28,6200"));
    usd.setInteger(u"UPD", 3);
    usd.post();
    QCOMPARE(usd.displayText(u"DT"), QString());
    QVERIFY(usd.isNull(u"DT"));
    TableObject again(t.db(), Layout::Currency, QStringLiteral("usd"), m_ru, m_clock);
    again.open();
    QCOMPARE(again.recordCount(), 1);
    QCOMPARE(again.asInteger(u"UPD"), 3);
    QCOMPARE(again.displayText(u"DT"), QString());
    QCOMPARE(again.asFixed4(u"KURS").count(), 286200);
    QCOMPARE(again.asDate(u"CURDATE"), QDate(2001, 3, 2));
}

void TestTableObject::uniqueDateRefused() {
    TestDb t;
    t.add(QStringLiteral("USD"), QDate(2009, 7, 1), 1, 31.1, 1);
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.open();
    usd.insert();
    usd.setDate(u"CURDATE", QDate(2009, 7, 1));
    usd.setFloat(u"KURS", 31.0908);
    try {
        usd.post();
        QFAIL("second record of a date stored");
    } catch (const AppError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("01.07.2009")), qPrintable(e.text()));
    }
    QVERIFY(!usd.hasPending());
    QCOMPARE(usd.recordCount(), 1);
    QCOMPARE(t.count(QStringLiteral("USD")), 1);

    // The file itself refuses it too, whoever writes.
    bool refused = false;
    try {
        t.add(QStringLiteral("USD"), QDate(2009, 7, 1), 1, 31.0908, 2);
    } catch (const AppError&) {
        refused = true;
    }
    QVERIFY(refused);

    // Editing a record onto another record's date is refused as well.
    t.add(QStringLiteral("USD"), QDate(2009, 7, 2), 1, 31.2, 1);
    usd.close();
    usd.open();
    usd.first();
    usd.edit();
    usd.setDate(u"CURDATE", QDate(2009, 7, 1));
    QVERIFY_THROWS_EXCEPTION(AppError, usd.post());
    QCOMPARE(t.count(QStringLiteral("USD")), 2);
}

void TestTableObject::editKeepsOrderAndFile() {
    TestDb t;
    t.add(QStringLiteral("refin"), QDate(2011, 6, 1), 8.25, {}, 1);
    t.add(QStringLiteral("refin"), QDate(2011, 5, 3), 8.0, {}, 1);
    TableObject refin(t.db(), Layout::MrotRefin, QStringLiteral("refin"), m_ru, m_clock);
    refin.open();
    refin.last();
    refin.edit();
    refin.setDate(u"CURDATE", QDate(2012, 1, 1)); // moves to the top
    refin.setText(u"RAZMER", QStringLiteral("8,5"));
    refin.post();
    QCOMPARE(refin.currentRow(), 0);
    QCOMPARE(refin.displayText(u"RAZMER"), QStringLiteral("8,5"));
    TableObject again(t.db(), Layout::MrotRefin, QStringLiteral("refin"), m_ru, m_clock);
    again.open();
    QCOMPARE(again.displayText(u"CURDATE"), QStringLiteral("01.01.2012"));
    QCOMPARE(again.recordCount(), 2);
    // A pending change without any column set is dropped.
    again.edit();
    again.endPending();
    QVERIFY(!again.hasPending());
}

void TestTableObject::textConversions() {
    TestDb t;
    TableObject infl(t.db(), Layout::Inflation, QStringLiteral("infl"), m_ru, m_clock);
    infl.open();
    infl.insert();
    QVERIFY_THROWS_EXCEPTION(AppError, infl.setText(u"CURDATE", QStringLiteral("31.02.2002")));
    QVERIFY_THROWS_EXCEPTION(AppError, infl.setText(u"INDINFL", QStringLiteral("1.5")));
    QVERIFY_THROWS_EXCEPTION(AppError, infl.setText(u"KVART", QStringLiteral("I квартал 2002 г. и ещё")));
    QVERIFY_THROWS_EXCEPTION(AppError, infl.setText(u"NOMINAL", QStringLiteral("1")));
    infl.setText(u"CURDATE", QStringLiteral("01.01.02"));
    infl.setText(u"KVART", QStringLiteral("I квартал 2002 г."));
    infl.setText(u"INDINFL", QStringLiteral("103,6"));
    infl.post();
    QCOMPARE(infl.displayText(u"CURDATE"), QStringLiteral("01.01.2002"));
    QCOMPARE(infl.displayText(u"KVART"), QStringLiteral("I квартал 2002 г."));
}

void TestTableObject::countByDate() {
    TestDb t;
    t.add(QStringLiteral("EUR"), QDate(2009, 1, 10), 1, 41.4217, 1);
    TableObject eur(t.db(), Layout::Currency, QStringLiteral("eur"), m_ru, m_clock);
    eur.open();
    QCOMPARE(eur.countByDate(QDate(2009, 1, 10)), 1);
    QCOMPARE(eur.countByDate(QDate(2009, 1, 11)), 0);
    eur.append();
    eur.setDate(u"CURDATE", QDate(2009, 1, 11));
    eur.post();
    QCOMPARE(eur.countByDate(QDate(2009, 1, 11)), 1);
}

void TestTableObject::newestRecord_data() {
    QTest::addColumn<QString>("schema");      // empty: the table as the program makes it
    QTest::addColumn<QStringList>("records"); // "CURDATE=RAZMER" as stored, in the order of insertion
    QTest::addColumn<QString>("newest");      // "dd.mm.yyyy=RAZMER", empty for none
    const QString bare = QStringLiteral("CREATE TABLE refin (CURDATE TEXT, RAZMER REAL, RAZMER2 REAL, UPD INTEGER, "
                                        "DT TEXT)"); // an older file: no index, no checks
    QTest::newRow("empty") << QString() << QStringList{} << QString();
    QTest::newRow("newest inserted first")
        << QString() << QStringList{"2016-06-14=10.5", "2016-01-01=11", "2012-09-14=8.25"} << "14.06.2016=10.5";
    QTest::newRow("newest inserted last")
        << QString() << QStringList{"2012-09-14=8.25", "2016-01-01=11", "2016-06-14=10.5"} << "14.06.2016=10.5";
    QTest::newRow("a later day that is none")
        << QString() << QStringList{"2016-01-01=11", "2016-19-39=99"} << "01.01.2016=11";
    QTest::newRow("no readable day") << QString() << QStringList{"2016-19-39=99"} << QString();
    QTest::newRow("older file, text that is no day")
        << bare << QStringList{"2016-01-01=11", "soon=99", "2016-06-14=10.5"} << "14.06.2016=10.5";
    QTest::newRow("older file, same order without the index")
        << bare << QStringList{"2016-06-14=10.5", "2012-09-14=8.25"} << "14.06.2016=10.5";
}

void TestTableObject::newestRecord() {
    QFETCH(QString, schema);
    QFETCH(QStringList, records);
    QFETCH(QString, newest);
    TestDb t;
    if (!schema.isEmpty()) {
        t.db().exec("DROP TABLE refin");
        t.db().exec(schema.toUtf8().constData());
    }
    for (const QString& r : records)
        t.db().exec(QStringLiteral("INSERT INTO refin (CURDATE, RAZMER) VALUES ('%1', %2)")
                        .arg(r.section('=', 0, 0), r.section('=', 1))
                        .toUtf8()
                        .constData());
    const auto text = [](const std::optional<TableRow>& row) {
        return row ? row->date().toString("dd.MM.yyyy") + "=" + row->values[1].toString() : QString();
    };
    TableObject refin(t.db(), Layout::MrotRefin, QStringLiteral("refin"), m_ru, m_clock);
    // Read without opening the object.
    QCOMPARE(text(refin.newestRecord()), newest);
    QVERIFY(!refin.isOpen());
    // The record open() puts first; the rows and the cursor of an open object stay as they are.
    refin.open();
    QCOMPARE(text(refin.isEmpty() ? std::nullopt : std::optional<TableRow>(refin.row(0))), newest);
    refin.last();
    const int row = refin.currentRow();
    const int count = refin.recordCount();
    QCOMPARE(text(refin.newestRecord()), newest);
    QCOMPARE(refin.currentRow(), row);
    QCOMPARE(refin.recordCount(), count);
}

void TestTableObject::removeRecord() {
    TestDb t;
    t.add(QStringLiteral("USD"), QDate(2009, 1, 10), 1, 29.38, 1);
    t.add(QStringLiteral("USD"), QDate(2009, 1, 11), 1, 29.5, 1);
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.open();
    usd.remove();
    QCOMPARE(usd.recordCount(), 1);
    QCOMPARE(usd.displayText(u"CURDATE"), QStringLiteral("10.01.2009"));
    usd.remove();
    QCOMPARE(usd.recordCount(), 0);
    QVERIFY(usd.eof());
    usd.remove(); // nothing to delete: nothing happens
    QCOMPARE(t.count(QStringLiteral("USD")), 0);
}

void TestTableObject::missingDatabase() {
    QTemporaryDir dir;
    Database db;
    const QString path = dir.filePath(QStringLiteral("data/main.db"));
    try {
        db.open(path);
        QFAIL("opened a missing database");
    } catch (const AppError& e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path)); // never created
}

void TestTableObject::notADatabase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.db"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(AppError, db.open(path));
}

void TestTableObject::missingColumn() {
    TestDb t;
    t.db().exec("DROP TABLE USD; CREATE TABLE USD (CURDATE TEXT, NOMINAL INTEGER, KURS REAL, UPD INTEGER)");
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    try {
        usd.open();
        QFAIL("opened a table without its column");
    } catch (const AppError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("DT")), qPrintable(e.text()));
    }
    QVERIFY(!usd.isOpen());
}

namespace {
// 200 days from 01.01.2001 on, each rate 10 plus a hundredth of its day's number: more rows than opening reads.
constexpr int kLongSeries = 200;
const QDate kFirstDay(2001, 1, 1);

void addLongSeries(TestDb& t) {
    t.db().exec("BEGIN");
    for (int i = 0; i < kLongSeries; ++i)
        t.add(QStringLiteral("USD"), kFirstDay.addDays(i), 1, 10 + i / 100.0, 1);
    t.db().exec("COMMIT");
}

// Every row of the object, newest first, as "dd.MM.yyyy=rate", each reached through row().
QStringList rowTexts(const TableObject& table) {
    QStringList texts;
    for (int i = 0; i < table.recordCount(); ++i)
        texts << table.row(i).date().toString("dd.MM.yyyy") + "=" + table.row(i).values[2].toString();
    return texts;
}
} // namespace

void TestTableObject::olderRowsWhenReached_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("count");
    for (const char* action : {"row", "walk", "last", "moveTo", "findDate", "edit", "remove", "insertOlder"}) {
        const int count = QByteArray(action) == "remove"        ? kLongSeries - 1
                          : QByteArray(action) == "insertOlder" ? kLongSeries + 1
                                                                : kLongSeries;
        QTest::newRow(action) << QString::fromLatin1(action) << count;
    }
}

void TestTableObject::olderRowsWhenReached() {
    QFETCH(QString, action);
    QFETCH(int, count);
    TestDb t;
    addLongSeries(t);
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.setOlderRowsOnDemand(true);
    usd.open();
    // Before anything reaches the older rows: the whole count, the newest and the oldest record.
    QCOMPARE(usd.recordCount(), kLongSeries);
    QCOMPARE(usd.row(0).date(), kFirstDay.addDays(kLongSeries - 1));
    QCOMPARE(usd.row(kLongSeries - 1).date(), kFirstDay);
    QCOMPARE(usd.displayText(u"KURS"), QStringLiteral("11,99"));

    const int old = 150; // a row well past those opening reads: 07.01.2001
    const QDate oldDate = kFirstDay.addDays(kLongSeries - 1 - old);
    if (action == "row") {
        QCOMPARE(usd.row(old).date(), oldDate);
    } else if (action == "walk") {
        int walked = 0;
        for (usd.first(); !usd.eof(); usd.next())
            ++walked;
        QCOMPARE(walked, kLongSeries);
    } else if (action == "last") {
        usd.last();
        QCOMPARE(usd.currentRow(), kLongSeries - 1);
        QCOMPARE(usd.displayText(u"CURDATE"), QStringLiteral("01.01.2001"));
    } else if (action == "moveTo") {
        usd.moveTo(old);
        QCOMPARE(usd.currentRow(), old);
        QCOMPARE(usd.asDate(u"CURDATE"), oldDate);
    } else if (action == "findDate") {
        QCOMPARE(usd.findDate(oldDate), old);
    } else if (action == "edit") {
        usd.moveTo(old);
        usd.edit();
        usd.setFloat(u"KURS", 99.5);
        usd.post();
        QCOMPARE(usd.currentRow(), old);
    } else if (action == "remove") {
        usd.moveTo(old);
        usd.remove();
        QCOMPARE(usd.findDate(oldDate), -1);
    } else if (action == "insertOlder") {
        usd.insert();
        usd.setDate(u"CURDATE", kFirstDay.addDays(-1));
        usd.setFloat(u"KURS", 9.5);
        usd.post();
        QCOMPARE(usd.currentRow(), kLongSeries);
    }

    // The rows in memory are those a fresh object reads, in the same order, and those the file holds.
    QCOMPARE(usd.recordCount(), count);
    TableObject fresh(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    fresh.open();
    fresh.last();
    QCOMPARE(rowTexts(usd), rowTexts(fresh));
    QCOMPARE(StoredRecords(t.path(), QStringLiteral("USD")).size(), count);
}

void TestTableObject::unreadableOlderDates() {
    TestDb t;
    addLongSeries(t);
    // Dates of the right form that no calendar has, older than every readable one.
    for (const char* day : {"2000-02-30", "2000-04-31", "2000-13-01"})
        t.db().exec(QStringLiteral("INSERT INTO USD (CURDATE, NOMINAL, KURS, UPD) VALUES ('%1', 1, 5, 1)")
                        .arg(QLatin1String(day))
                        .toUtf8()
                        .constData());
    TableObject usd(t.db(), Layout::Currency, QStringLiteral("USD"), m_ru, m_clock);
    usd.setOlderRowsOnDemand(true);
    QSignalSpy resets(&usd, &TableObject::resetDone);
    usd.open();
    QCOMPARE(resets.count(), 1);
    // The oldest readable record stands last.
    QCOMPARE(usd.row(usd.recordCount() - 1).date(), kFirstDay);
    // A view that was told the larger count asks past the real end: an empty row, not a fault.
    const int told = usd.recordCount();
    QVERIFY(!usd.row(told - 2).date().isValid());
    QCOMPARE(usd.recordCount(), kLongSeries);
    QVERIFY(!usd.row(kLongSeries).date().isValid());
    // The views hear the real count once the caller is done.
    QTRY_COMPARE(resets.count(), 2);
    QCOMPARE(rowTexts(usd).size(), kLongSeries);
    QCOMPARE(usd.row(kLongSeries - 1).date(), kFirstDay);
}

QTEST_GUILESS_MAIN(TestTableObject)
#include "tst_tableobject.moc"
