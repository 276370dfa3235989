#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestWindowServices.h"
#include "Unprivileged.h"
#include "WindowFixture.h"
#include "shell/AppPaths.h"
#include "ui/main/IndicatorGrid.h"
#include "ui/main/MainMenu.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

// The program started on a database it cannot change: the figures are shown, nothing writes, and the file stays
// as it was.
class TestReadOnlyDatabase : public QObject {
    Q_OBJECT
private slots:
    void startsOnAFileOfMode0444();
    void startsReadOnlyWhenTheFileCannotBeChanged();

private:
    // A database with two dollar records and one euro record, as main.db in `folder`.
    static QString makeDatabase(const QString& folder);
    // The start-up's open of `location` and the window over it.
    void checkReadOnlyStart(const AppPaths::DatabaseLocation& location);
};

namespace {
const char* const kCopyVariable = "TARVEL_TEST_READONLY_COPY";

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

QString TestReadOnlyDatabase::makeDatabase(const QString& folder) {
    TestDb t;
    t.add("USD", QDate(2009, 1, 10), 1, 29.3804, 1);
    t.add("USD", QDate(2009, 1, 14), 1, 29.9, 2);
    t.add("EUR", QDate(2009, 1, 15), 1, 41.0, 2);
    t.db().close();
    QDir().mkpath(folder);
    const QString path = folder + "/main.db";
    if (!QFile::copy(t.path(), path))
        qFatal("the database is not copied to %s", qPrintable(path));
    return path;
}

void TestReadOnlyDatabase::checkReadOnlyStart(const AppPaths::DatabaseLocation& location) {
    QVERIFY2(location.error.isEmpty(), qPrintable(location.error));
    QVERIFY(location.readOnly);
    const QByteArray before = bytesOf(location.path);
    QVERIFY(!before.isEmpty());
    {
        QTemporaryDir config;
        Settings settings(config.filePath("Vendrick.ini"));
        Database db;
        AppPaths::openDatabase(db, location, settings);
        QVERIFY(db.isReadOnly());
        // The choice is not remembered: the file may be writable again at a later start.
        QCOMPARE(settings.text(Settings::Key::Database), QString());

        ScriptedPrompts prompts;
        Clock clock;
        clock.setToday(testToday());
        const RegionalSettings regional = RegionalSettings::russian();
        TestWindowServices services(db, settings, regional, clock, TestWindowServices::Places::under(config.path()));
        TfrmBase w(services.services(prompts), {});
        QCOMPARE(w.windowTitle(), QStringLiteral("Tarvel — только для чтения"));
        const QString notice =
            QStringLiteral("База открыта только для чтения: изменения, импорт и загрузка недоступны.");
        for (const char* name : {"btnAdd", "btnEdit", "btnDel", "btnUpd", "btnGet"}) {
            auto* button = control<QPushButton>(&w, name);
            QVERIFY2(!button->isEnabled(), name);
            QCOMPARE(button->toolTip(), notice);
        }
        auto* updateAll = w.menu()->findChild<QAction*>("actUpdateAll");
        QVERIFY(updateAll);
        QVERIFY(!updateAll->isEnabled());
        QCOMPARE(updateAll->toolTip(), notice);

        // Said once, however often the window comes back.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FormActivate();
        w.FormActivate();
        QCOMPARE(prompts.texts(), QStringList{notice});

        // Viewing, the quick search and the express box work.
        auto* grid = control<IndicatorGrid>(&w, "grKurs");
        QCOMPARE(grid->model()->rowCount(), 2);
        control<QDateEdit>(&w, "SearchDate")->setDate(QDate(2009, 1, 10));
        w.btnSearchClick();
        QCOMPARE(w.activeTable().asDate(u"CURDATE"), QDate(2009, 1, 10));
        control<QLineEdit>(&w, "val1")->setText("2");
        w.val1Exit();
        QCOMPARE(control<QLineEdit>(&w, "val2")->text(), QStringLiteral("58,7608")); // 2 x 29,3804
        w.selectEntry(2);
        QCOMPARE(grid->model()->rowCount(), 1);

        // Every writing command, however reached, says why it does nothing.
        prompts.clear();
        w.btnAddClick(control<QPushButton>(&w, "btnAdd"));
        w.grKursDblClick();
        w.btnDelClick();
        w.btnUpdClick();
        w.btnGetClick();
        w.UpdateAllClick();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message), QStringList(7, notice));
        QCOMPARE(prompts.shown.size(), 7);

        // Below the window the engine refuses a write too.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.exec("DELETE FROM USD"));
        QCOMPARE(w.activeTable().recordCount(), 1);
    }
    QCOMPARE(bytesOf(location.path), before);
}

void TestReadOnlyDatabase::startsOnAFileOfMode0444() {
    // Run as nobody by the case below: the copy is the one it made.
    const QString given = qEnvironmentVariable(kCopyVariable);
    if (!given.isEmpty()) {
        const QString folder = QFileInfo(given).path();
        QVERIFY(!AppPaths::isWritableDatabase(given));
        checkReadOnlyStart(AppPaths::chooseDatabase(given, folder + "/bin", {folder + "/bin"}, folder));
        return;
    }

    QTemporaryDir root;
    const QString folder = root.filePath("Tarvel");
    const QString copy = makeDatabase(folder);
    Unprivileged::openToReading(folder);
    const auto giveBack = qScopeGuard([&] { Unprivileged::giveBack(folder); });
    // Mode 0444 (the bits of the current user follow from who runs the test).
    QCOMPARE(QFile::permissions(copy) & 0x7077,
             QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!Unprivileged::privileged()) {
        QVERIFY(!AppPaths::isWritableDatabase(copy));
        // The remembered copy of the user, as the start-up finds it.
        checkReadOnlyStart(AppPaths::chooseDatabase(copy, root.filePath("bin"), {root.filePath("bin")}, folder));
        return;
    }

    QString whyNot;
    const QStringList prefix = Unprivileged::prefix(&whyNot);
    if (prefix.isEmpty())
        QSKIP(qPrintable(whyNot));
    QFile::setPermissions(root.path(), QFile::permissions(folder) | QFileDevice::WriteOwner);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCopyVariable), copy);
    env.insert("HOME", root.path());
    env.remove("XDG_RUNTIME_DIR");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(prefix.first(),
                prefix.mid(1) + QStringList{QCoreApplication::applicationFilePath(), "startsOnAFileOfMode0444"});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    // 126 and 127: the test program itself cannot be run by nobody (a build folder closed to others).
    if (child.exitCode() == 126 || child.exitCode() == 127)
        QSKIP(qPrintable("running as root, and nobody cannot run this test program: " + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains("PASS   : TestReadOnlyDatabase::startsOnAFileOfMode0444()"), qPrintable(output));
}

void TestReadOnlyDatabase::startsReadOnlyWhenTheFileCannotBeChanged() {
    // The same start where the probe of the file finds it cannot be changed (a read-only share), also as root.
    QTemporaryDir root;
    const QString folder = root.filePath("Tarvel");
    const QString copy = makeDatabase(folder);
    const auto never = [](const QString&) { return false; };
    checkReadOnlyStart(AppPaths::chooseDatabase(copy, root.filePath("bin"), {root.filePath("bin")}, folder, never));
}

QTEST_MAIN(TestReadOnlyDatabase)
#include "tst_readonlydatabase.moc"
