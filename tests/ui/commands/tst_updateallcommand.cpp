#include "FakeRateService.h"
#include "WindowFixture.h"
#include "net/UpdateAllTask.h"
#include "ui/commands/InternetCommands.h"
#include "ui/commands/TfrmUpdate.h"
#include "ui/commands/UpdateAllCommand.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// «Обновить все курсы и ставку…» from the main window's menu, against the imitated services.
class TestUpdateAllCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updateFromTheMenu();
    void cancelKeepsFinishedSeries();

private:
    // Triggers the menu item and waits for the command's end; what the progress window showed meanwhile.
    QStringList runFromMenu(TfrmBase& window, const std::function<void(TfrmUpdate&)>& onProgress = {});

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<FakeRateService> m_service;
};

namespace {
TfrmUpdate* progressWindow(QWidget* main) {
    const auto found = main->findChildren<TfrmUpdate*>();
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

void TestUpdateAllCommand::init() {
    m_fixture = std::make_unique<WindowFixture>();
    m_service = std::make_unique<FakeRateService>();
    qputenv("TARVEL_SERVICE", m_service->base().toUtf8());
}

void TestUpdateAllCommand::cleanup() {
    m_fixture.reset();
    m_service.reset();
    qunsetenv("TARVEL_SERVICE");
}

QStringList TestUpdateAllCommand::runFromMenu(TfrmBase& window, const std::function<void(TfrmUpdate&)>& onProgress) {
    QStringList seen;
    QSignalSpy finished(&window.internetCommands(), &InternetCommands::finished);
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        TfrmUpdate* progress = progressWindow(&window);
        if (!progress || !progress->isVisible())
            return;
        const QString state = progress->text() + (window.isEnabled() ? " main enabled" : " main disabled");
        if (seen.isEmpty() || seen.last() != state)
            seen << state;
        if (onProgress)
            onProgress(*progress);
    });
    watch.start(5);
    window.findChild<QAction*>("actUpdateAll")->trigger();
    if (finished.isEmpty())
        [&] { QVERIFY(finished.wait(30'000)); }();
    return seen;
}

void TestUpdateAllCommand::updateFromTheMenu() {
    m_fixture->db.add("USD", QDate(2026, 12, 4), 1, 80.0, 4);
    m_fixture->db.add("refin", QDate(2025, 12, 22), 16.0, QVariant(), 4);
    m_service->addRate("R01235", QDate(2026, 12, 8), 1, "79,5000");
    m_service->addRate("R01235", QDate(2026, 12, 12), 1, "79,7000");
    m_service->addKeyRate(QDate(2026, 2, 16), "15.50");
    auto w = m_fixture->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->activeTable().recordCount(), 1);

    const QStringList seen = runFromMenu(*w);
    QVERIFY2(!seen.isEmpty(), "no progress window");
    QVERIFY2(seen.first().startsWith("Обновление: ") && seen.first().endsWith(" из 67) main disabled"),
             qPrintable(seen.first()));
    QVERIFY(w->isEnabled());
    QVERIFY(!progressWindow(w.get()));

    // The summary, as the table prompt gives it to a console.
    const QStringList texts = m_fixture->prompts.texts();
    QCOMPARE(texts.size(), 1);
    const QStringList lines = texts[0].split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 69);
    QCOMPARE(lines[0], UpdateAllCommand::summaryTitle());
    QCOMPARE(lines[1], QStringLiteral("Ряд\tПериод\tДобавлено записей\tИтог"));
    QCOMPARE(lines[2], QStringLiteral("Доллар США\t08.12.2026 – 12.12.2026\t2\tдобавлено 2"));
    QCOMPARE(lines[3], QStringLiteral("ЕВРО\t\t0\tнет новых данных"));
    QCOMPARE(lines[68], QStringLiteral("Ставка рефинансирования\t16.02.2026 – 16.02.2026\t1\tдобавлено 1"));

    // The dollar on screen shows the new records, its panel the newest.
    QCOMPARE(w->activeTable().recordCount(), 3);
    QCOMPARE(w->activeTable().displayText(u"CURDATE"), QStringLiteral("12.12.2026"));
    QCOMPARE(control<QLabel>(w.get(), "l8")->text(), QStringLiteral("12.12.2026"));
    QCOMPARE(w->findChild<QLineEdit*>("val2")->text(), QStringLiteral("79,7"));
}

void TestUpdateAllCommand::cancelKeepsFinishedSeries() {
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addRate("R01239", QDate(2026, 12, 10), 1, "90,0000");
    m_service->stallCode("R01239");
    auto w = m_fixture->makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QElapsedTimer clock;
    const QStringList seen = runFromMenu(*w, [&](TfrmUpdate& progress) {
        if (progress.text() != TfrmUpdate::seriesText("ЕВРО", 2, 67) || clock.isValid())
            return;
        clock.start();
        QTest::mouseClick(progress.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    QVERIFY(clock.isValid());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(seen.contains(TfrmUpdate::seriesText("ЕВРО", 2, 67) + " main disabled"));
    QVERIFY(w->isEnabled());
    const QStringList lines = m_fixture->prompts.texts().value(0).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(2), QStringLiteral("Доллар США\t10.12.2026 – 10.12.2026\t1\tдобавлено 1"));
    QCOMPARE(lines.value(3), QStringLiteral("ЕВРО\t\t0\tотменено"));
    QCOMPARE(lines.value(4), QStringLiteral("Австралийский доллар\t\t0\tотменено"));
    QCOMPARE(m_fixture->db.count("USD"), 1);
    QCOMPARE(m_fixture->db.count("EUR"), 0);
    // The window is usable: the dollar on screen has its new record, and the next command runs.
    QCOMPARE(w->activeTable().recordCount(), 1);
    m_fixture->prompts.clear();
    m_service->failCode("R01239");
    runFromMenu(*w);
    QCOMPARE(m_fixture->prompts.texts().value(0).split('\n').value(3), QStringLiteral("ЕВРО\t\t0\tсервер ответил 500"));
}

QTEST_MAIN(TestUpdateAllCommand)
#include "tst_updateallcommand.moc"
