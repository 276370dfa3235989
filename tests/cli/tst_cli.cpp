#include "CliRun.h"
#include "TestDb.h"
#include "Unprivileged.h"

#include <QProcess>
#include <QtTest>

namespace {
using Run = CliRun;

CliRun cli(const QStringList& args) {
    return runCli(args);
}
} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initDbRefusesExistingFile();
    void dump();
    void dumpUnknownTable();
    void shippedDatabaseHasEveryTable();
    void readOnlyDatabase_data();
    void readOnlyDatabase();
};

void TestCli::initDbRefusesExistingFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("new.db");
    QCOMPARE(cli({"init-db", file}).exitCode, 0);
    QVERIFY(QFile::exists(file));
    QVERIFY(!QFile::exists(file + "-wal"));
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Run again = cli({"init-db", file});
    QVERIFY(again.exitCode != 0);
    QVERIFY(again.err.contains(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestCli::dump() {
    TestDb t;
    t.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1, QDate(2009, 1, 12));
    t.add("USD", QDate(2001, 3, 2), 1, 28.62, 3);
    t.add("USD", QDate(2009, 1, 13), {}, 1.5e-7, 0, QDate(2009, 1, 13));
    const Run r = cli({"--db", t.path(), "dump", "usd"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("CURDATE;NOMINAL;KURS;UPD;DT\n"
                                   "13.01.2009;;1,5E-7;0;13.01.2009\n"
                                   "10.01.2009;1;29,3804;1;12.01.2009\n"
                                   "02.03.2001;1;28,62;3;\n"));
    const Run price = cli({"--db", t.path(), "dump", "PRICE"});
    QCOMPARE(price.exitCode, 0);
    QCOMPARE(price.out, QStringLiteral("CURDATE;PERIOD;TOMONTH;UPD;DT\n"));
}

void TestCli::dumpUnknownTable() {
    TestDb t;
    const Run r = cli({"--db", t.path(), "dump", "GOLD"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY(r.err.contains("GOLD"));
    QVERIFY(r.err.contains("не найдена"));

    const Run missing = cli({"--db", t.dir() + "/absent.db", "dump", "USD"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(!QFile::exists(t.dir() + "/absent.db"));
}

void TestCli::shippedDatabaseHasEveryTable() {
    // The build's own database: every table present (dump opens each one).
    const QString shipped = QStringLiteral(TARVEL_BIN_DIR "/data/main.db");
    QVERIFY(QFile::exists(shipped));
    for (const char* table : {"USD", "EUR", "DEM", "JPY", "MROT", "refin", "infl", "price"}) {
        const Run r = cli({"--db", shipped, "dump", QString::fromLatin1(table)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
}

void TestCli::readOnlyDatabase_data() {
    QTest::addColumn<QByteArray>("journal");
    // A database in WAL mode needs a file beside it to be read, which a read-only folder does not take.
    QTest::newRow("rollback journal") << QByteArray("DELETE");
    QTest::newRow("WAL") << QByteArray("WAL");
}

void TestCli::readOnlyDatabase() {
    QFETCH(QByteArray, journal);
    QString whyNot;
    const QStringList prefix = Unprivileged::prefix(&whyNot);
    if (Unprivileged::privileged() && prefix.isEmpty())
        QSKIP(qPrintable(whyNot));
    QTemporaryDir root;
    const QString folder = root.filePath("share");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/main.db";
    {
        TestDb t;
        t.db().exec(QByteArray("PRAGMA journal_mode=" + journal).constData());
        t.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
        t.db().close();
        QVERIFY(QFile::copy(t.path(), file));
    }
    Unprivileged::openToReading(folder);
    const auto giveBack = qScopeGuard([&] { Unprivileged::giveBack(folder); });
    QFile::setPermissions(root.path(), QFile::permissions(folder) | QFileDevice::WriteOwner);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root.path());
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));

    // Reading works.
    const Run dump = runCliVia(prefix, {"--db", file, "dump", "USD"}, env);
    if (dump.exitCode == 126 || dump.exitCode == 127)
        QSKIP(qPrintable("running as root, and nobody cannot run tarvel-cli: " + dump.err));
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.err));
    QCOMPARE(dump.out, QStringLiteral("CURDATE;NOMINAL;KURS;UPD;DT\n10.01.2009;1;29,3804;1;\n"));
    const Run rate = runCliVia(prefix, {"--db", file, "rate", "--series", "USD", "--on", "10.01.2009"}, env);
    QVERIFY2(rate.exitCode == 0, qPrintable(rate.err));
    QVERIFY2(rate.out.contains("29,3804"), qPrintable(rate.out));

    // Writing is refused before anything is read or sent.
    const QString notice = "База открыта только для чтения: изменения, импорт и загрузка недоступны.\n";
    const QList<QStringList> writes{
        {"import", "--series", "usd", "--source", "consultant", root.filePath("absent.txt")},
        {"download", "--series", "USD", "--from", "01.01.2009", "--to", "10.01.2009", "--service",
         "http://127.0.0.1:9"},
        {"update", "--service", "http://127.0.0.1:9"},
    };
    for (const QStringList& command : writes) {
        const Run r = runCliVia(prefix, QStringList{"--db", file} + command, env);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, notice);
        QCOMPARE(r.out, QString());
    }
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"main.db"});
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
