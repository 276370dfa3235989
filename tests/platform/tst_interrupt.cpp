#include "platform/Interrupt.h"

#include <QtTest>

#include <csignal>

// Ctrl+C in a console: the first is noted for a clean stop, the second ends the program.
class TestInterrupt : public QObject {
    Q_OBJECT
private slots:
    void firstNotedSecondEnds_data();
    void firstNotedSecondEnds();
};

void TestInterrupt::firstNotedSecondEnds_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestInterrupt::firstNotedSecondEnds() {
    QFETCH(int, signal);
    for (int round = 0; round < 2; ++round) { // a new catch starts afresh
        Interrupt::catchInterrupt();
        QVERIFY(!Interrupt::requested());
        QCOMPARE(std::raise(signal), 0);
        QVERIFY(Interrupt::requested());
        // The handler now in force is the default one, which ends the process.
        const auto inForce = std::signal(signal, SIG_IGN);
        QVERIFY(inForce == SIG_DFL);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestInterrupt)
#include "tst_interrupt.moc"
