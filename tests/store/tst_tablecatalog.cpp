#include "store/TableCatalog.h"

#include <QFile>
#include <QSet>
#include <QtTest>

#include <algorithm>

class TestTableCatalog : public QObject {
    Q_OBJECT
private slots:
    void columnIndex_data();
    void columnIndex();
    void firstLayoutRowsUnchanged();
    void everyCurrencyOfTheBankListOnce();
    void addedTablesFollowTheFirstLayout();
    void lastQuotedDays();
    void displayCode_data();
    void displayCode();
};

namespace {
struct BankCurrency {
    QString id, iso, name;
};

// The bank's daily list: id,iso_char,iso_num,nominal,name_ru,name_en,first_seen_capture_date.
QList<BankCurrency> bankList() {
    QFile f(QStringLiteral(TARVEL_CURRENCY_LIST));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<BankCurrency> out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].trimmed().split(QLatin1Char(','));
        if (cells.size() == 7)
            out.append({cells[0], cells[1], cells[4]});
    }
    return out;
}
} // namespace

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

void TestTableCatalog::firstLayoutRowsUnchanged() {
    // Stored settings name the row, stored databases the table: the first 26 rows stay as the first layout had them.
    const char* const first[][3] = {
        {"Австралийский доллар", "R01010", "AUD"},
        {"Австрийский шиллинг", "R01015", "ATS"},
        {"Английский фунт стерлингов", "R01035", "GBP"},
        {"Белорусский рубль", "R01090", "BYR"},
        {"Бельгийский франк", "R01095", "BEF"},
        {"Греческий драхм", "R01205", "GRD"},
        {"Датская крона", "R01215", "DKK"},
        {"Ирландский фунт", "R01305", "IEP"},
        {"Исландская крона", "R01310", "ISK"},
        {"Испанский песет", "R01315", "ESP"},
        {"Итальянская лира", "R01325", "ITL"},
        {"Казахский тенге", "R01335", "KZT"},
        {"Канадский доллар", "R01350", "CAD"},
        {"Немецкая марка", "R01510", "DEM"},
        {"Нидерландский гульден", "R01523", "NLG"},
        {"Норвежская крона", "R01535", "NOK"},
        {"Португальский эскудо", "R01570", "PTE"},
        {"СДР", "R01589", "XDR"},
        {"Сингапурский доллар", "R01625", "SGD"},
        {"Турецкая лира", "R01700", "TRL"},
        {"Украинская гривна", "R01720", "UAH"},
        {"Финляндская марка", "R01740", "FIM"},
        {"Французский франк", "R01750", "FRF"},
        {"Шведская крона", "R01770", "SEK"},
        {"Швейцарский франк", "R01775", "CHF"},
        {"Японская иена", "R01820", "JPY"},
    };
    const auto others = Catalog::otherCurrencies();
    QVERIFY(others.size() > std::size(first));
    for (size_t row = 0; row < std::size(first); ++row) {
        QCOMPARE(QString::fromUtf8(others[row].name), QString::fromUtf8(first[row][0]));
        QCOMPARE(QLatin1String(others[row].code), QLatin1String(first[row][1]));
        QCOMPARE(QLatin1String(others[row].table), QLatin1String(first[row][2]));
    }
    const auto all = Catalog::currencies();
    QCOMPARE(all.value(0).table, QStringLiteral("USD"));
    QCOMPARE(all.value(1).table, QStringLiteral("EUR"));
    QCOMPARE(all.size(), qsizetype(others.size()) + 2);
}

void TestTableCatalog::everyCurrencyOfTheBankListOnce() {
    const QList<BankCurrency> bank = bankList();
    QCOMPARE(bank.size(), 54);
    const QList<CurrencyTable>& catalogue = Catalog::currencies();
    QSet<QString> tables, codes, names;
    for (const CurrencyTable& c : catalogue) {
        QVERIFY2(!tables.contains(c.table.toUpper()), qPrintable(c.table));
        QVERIFY2(!codes.contains(c.code), qPrintable(c.code));
        QVERIFY2(!names.contains(c.name), qPrintable(c.name));
        tables << c.table.toUpper();
        codes << c.code;
        names << c.name;
        const auto table = Catalog::findTable(c.table);
        QVERIFY2(table && table->layout == Layout::Currency, qPrintable(c.table));
    }
    // A currency the bank renamed is the old table's, asked under the new code from the day of the change.
    QHash<QString, const CurrencyRename*> renamedTo;
    for (const CurrencyRename& r : Catalog::renames())
        renamedTo.insert(QLatin1String(r.code), &r);
    for (const BankCurrency& b : bank) {
        const auto it = std::find_if(catalogue.cbegin(), catalogue.cend(), [&](const CurrencyTable& c) {
            const CurrencyRename* r = renamedTo.value(b.id);
            return r ? c.table == QLatin1String(r->table) : c.code == b.id;
        });
        QVERIFY2(it != catalogue.cend(), qPrintable(b.id + " " + b.name));
        QCOMPARE(Catalog::displayCode(it->table), b.iso);
        QVERIFY2(!Catalog::lastQuotedDay(it->table).isValid(), qPrintable(it->table));
    }
    // The 54 of the list, each a table of its own, and 12 withdrawn: the euro's predecessors, the Icelandic krona.
    QCOMPARE(catalogue.size(), 66);
}

void TestTableCatalog::addedTablesFollowTheFirstLayout() {
    const auto others = Catalog::otherCurrencies();
    const auto added = others.subspan(26);
    QCOMPARE(added.size(), size_t(38));
    QCOMPARE(QString::fromUtf8(added.front().name), QStringLiteral("Азербайджанский манат"));
    for (size_t i = 1; i < added.size(); ++i) {
        const QString before = QString::fromUtf8(added[i - 1].name), name = QString::fromUtf8(added[i].name);
        QVERIFY2(before.compare(name, Qt::CaseInsensitive) < 0, qPrintable(before + " / " + name));
    }
    // The database gains exactly these tables, and the first layout's tables are the others.
    QCOMPARE(Catalog::addedTables().size(), added.size());
    for (size_t i = 0; i < added.size(); ++i)
        QCOMPARE(Catalog::addedTables()[i].name, QLatin1String(added[i].table));
    QCOMPARE(Catalog::firstLayoutTables().size(), size_t(32));
    QCOMPARE(Catalog::firstLayoutTables().back().name, QStringLiteral("price"));
    QCOMPARE(Catalog::findTable(u"cny")->name, QStringLiteral("CNY"));
}

void TestTableCatalog::lastQuotedDays() {
    for (const char* euro : {"ATS", "BEF", "GRD", "IEP", "ESP", "ITL", "DEM", "NLG", "PTE", "FIM", "FRF"})
        QCOMPARE(Catalog::lastQuotedDay(QString::fromLatin1(euro)), QDate(2001, 12, 31));
    QCOMPARE(Catalog::lastQuotedDay(u"dem"), QDate(2001, 12, 31));
    // Not known: left open, so the update keeps asking it.
    QVERIFY(!Catalog::lastQuotedDay(u"ISK").isValid());
    // Quoted as today, under their new codes.
    QVERIFY(!Catalog::lastQuotedDay(u"BYR").isValid());
    QVERIFY(!Catalog::lastQuotedDay(u"TRL").isValid());
    QVERIFY(!Catalog::lastQuotedDay(u"USD").isValid());
}

void TestTableCatalog::displayCode_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("code");
    QTest::newRow("Belarusian rouble before") << "BYR" << QDate(2016, 6, 30) << "BYR";
    QTest::newRow("Belarusian rouble from") << "BYR" << QDate(2016, 7, 1) << "BYN";
    QTest::newRow("Belarusian rouble today") << "byr" << QDate() << "BYN";
    QTest::newRow("Turkish lira before") << "TRL" << QDate(2004, 12, 31) << "TRL";
    QTest::newRow("Turkish lira from") << "trl" << QDate(2005, 1, 1) << "TRY";
    QTest::newRow("yuan") << "cny" << QDate(2024, 1, 1) << "CNY";
    QTest::newRow("mark") << "DEM" << QDate(1999, 1, 1) << "DEM";
}

void TestTableCatalog::displayCode() {
    QFETCH(QString, table);
    QFETCH(QDate, day);
    QFETCH(QString, code);
    QCOMPARE(Catalog::displayCode(table, day), code);
}

QTEST_GUILESS_MAIN(TestTableCatalog)
#include "tst_tablecatalog.moc"
