#include "store/TableCatalog.h"

#include <QtTest>

#include <algorithm>

class TestTableCatalog : public QObject {
    Q_OBJECT
private slots:
    void columnIndex_data();
    void columnIndex();
};

void TestTableCatalog::columnIndex_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    const int wage = int(Layout::MrotRefin), currency = int(Layout::Currency);
    QTest::newRow("as spelt") << wage << "RAZMER" << 1;
    QTest::newRow("lower case") << wage << "razmer" << 1;
    QTest::newRow("mixed case, longer name") << wage << "Razmer2" << 2;
    QTest::newRow("last column") << wage << "dt" << 4;
    QTest::newRow("a prefix") << wage << "RAZME" << -1;
    QTest::newRow("longer") << wage << "RAZMER22" << -1;
    QTest::newRow("empty") << wage << "" << -1;
    QTest::newRow("another layout's column") << wage << "KURS" << -1;
    QTest::newRow("Cyrillic letter") << currency << QStringLiteral("KURЅ") << -1;
    QTest::newRow("full-width letters") << wage << QStringLiteral("ＤＴ") << -1;
    // Unicode case folding makes the long s an s, as Qt compares.
    QTest::newRow("long s") << currency << QStringLiteral("kurſ") << 2;
}

void TestTableCatalog::columnIndex() {
    QFETCH(int, layout);
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(Catalog::columnIndex(Layout(layout), name), index);
    // The code's own names are Latin-1 and found the same way.
    const bool latin1 = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1)
        QCOMPARE(Catalog::columnIndex(Layout(layout), name.toLatin1().constData()), index);
}

QTEST_GUILESS_MAIN(TestTableCatalog)
#include "tst_tablecatalog.moc"
