#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// The indicator tables the program knows, their column layouts and the list of other currencies.
// The column sets: Currency (NOMINAL, KURS), MrotRefin (RAZMER, RAZMER2: the MROT table and the refinancing-rate
// table), Inflation (KVART, INDINFL), Price (PERIOD, TOMONTH).
enum class Layout { Currency, MrotRefin, Inflation, Price };
enum class ColumnType { Date, Integer, Real, Text };

struct ColumnDef {
    const char* name;
    ColumnType type;
    int maxLength; // text columns only
};

constexpr int kColumnCount = 5; // every layout: CURDATE, two value columns, UPD, DT

struct TableInfo {
    QString name; // as the catalogue spells it
    Layout layout;
};

struct OtherCurrency {
    const char* name;  // UTF-8, as the currency list shows it
    const char* code;  // central bank code
    const char* table; // also the ISO letter code, but for the currencies renamed since (CurrencyRename)
    int lastQuoted;    // yyyymmdd of the bank's last rate; 0 while it quotes the currency or the day is not known
};

// A currency the bank quotes under another code since a day, which also took another ISO letter code then.
struct CurrencyRename {
    const char* table;
    int since; // yyyymmdd
    const char* code;
    const char* iso;
    QDate sinceDay() const { return QDate(since / 10000, since / 100 % 100, since % 100); }
};

// A currency table as the lists of the windows and tarvel-cli show it.
struct CurrencyTable {
    QString table;
    QString name;
    QString code; // central bank code
};

namespace Catalog {
// Every table of the database, in the order they are created.
std::span<const TableInfo> tables();
// The table of a name compared without regard to letter case; nothing for an unknown name.
std::optional<TableInfo> findTable(QStringView name);
const std::array<ColumnDef, kColumnCount>& columns(Layout layout);
// Column index within the layout, name compared without regard to letter case; -1 when absent.
int columnIndex(Layout layout, QStringView name);
// The same for a name of the code's own: spelt as the catalogue spells it, it is found by comparing bytes.
int columnIndex(Layout layout, const char* name);
// The currency list: the 26 currencies of the first layout in their fixed order, then those added later in
// alphabetical order.
std::span<const OtherCurrency> otherCurrencies();
QString otherCurrencyName(int row);
// USD, EUR and the currency list, in this order.
const QList<CurrencyTable>& currencies();
// The tables that a database made before them lacks: created, empty, when it is opened.
std::span<const TableInfo> addedTables();
// Every table but those added: what the first layout had.
std::span<const TableInfo> firstLayoutTables();
std::span<const CurrencyRename> renames();
// The day of the bank's last rate of a currency table, letter case ignored; invalid while it is quoted or when
// the day is not known.
QDate lastQuotedDay(QStringView table);
// The ISO letter code a currency table's record of `day` is shown with; an invalid day gives today's code.
QString displayCode(QStringView table, QDate day = QDate());
// "name (code)" with today's code, as the currency lists show a currency.
QString currencyCaption(const CurrencyTable& currency);
} // namespace Catalog

namespace Col {
constexpr int CurDate = 0;
constexpr int Upd = 3;
constexpr int Dt = 4;
} // namespace Col
