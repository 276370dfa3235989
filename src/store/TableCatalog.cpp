#include "TableCatalog.h"

#include <cstring>
#include <vector>

namespace {
// The first 26 rows keep their order and tables: stored settings and databases name them by row and table.
// The euro's predecessors were quoted until the euro replaced them (the bank set no rate from 01.01.2002).
const OtherCurrency kOther[] = {
    {"Австралийский доллар", "R01010", "AUD", 0},
    {"Австрийский шиллинг", "R01015", "ATS", 20011231},
    {"Английский фунт стерлингов", "R01035", "GBP", 0},
    {"Белорусский рубль", "R01090", "BYR", 0},
    {"Бельгийский франк", "R01095", "BEF", 20011231},
    {"Греческий драхм", "R01205", "GRD", 20011231},
    {"Датская крона", "R01215", "DKK", 0},
    {"Ирландский фунт", "R01305", "IEP", 20011231},
    {"Исландская крона", "R01310", "ISK", 0},
    {"Испанский песет", "R01315", "ESP", 20011231},
    {"Итальянская лира", "R01325", "ITL", 20011231},
    {"Казахский тенге", "R01335", "KZT", 0},
    {"Канадский доллар", "R01350", "CAD", 0},
    {"Немецкая марка", "R01510", "DEM", 20011231},
    {"Нидерландский гульден", "R01523", "NLG", 20011231},
    {"Норвежская крона", "R01535", "NOK", 0},
    {"Португальский эскудо", "R01570", "PTE", 20011231},
    {"СДР", "R01589", "XDR", 0},
    {"Сингапурский доллар", "R01625", "SGD", 0},
    {"Турецкая лира", "R01700", "TRL", 0},
    {"Украинская гривна", "R01720", "UAH", 0},
    {"Финляндская марка", "R01740", "FIM", 20011231},
    {"Французский франк", "R01750", "FRF", 20011231},
    {"Шведская крона", "R01770", "SEK", 0},
    {"Швейцарский франк", "R01775", "CHF", 0},
    {"Японская иена", "R01820", "JPY", 0},
    // Added later, in alphabetical order.
    {"Азербайджанский манат", "R01020A", "AZN", 0},
    {"Алжирский динар", "R01030", "DZD", 0},
    {"Армянский драм", "R01060", "AMD", 0},
    {"Бангладешская така", "R01685", "BDT", 0},
    {"Бахрейнский динар", "R01080", "BHD", 0},
    {"Боливийский боливиано", "R01105", "BOB", 0},
    {"Бразильский реал", "R01115", "BRL", 0},
    {"Венгерский форинт", "R01135", "HUF", 0},
    {"Вьетнамский донг", "R01150", "VND", 0},
    {"Гонконгский доллар", "R01200", "HKD", 0},
    {"Грузинский лари", "R01210", "GEL", 0},
    {"Дирхам ОАЭ", "R01230", "AED", 0},
    {"Египетский фунт", "R01240", "EGP", 0},
    {"Индийская рупия", "R01270", "INR", 0},
    {"Индонезийская рупия", "R01280", "IDR", 0},
    {"Иранский риал", "R01300", "IRR", 0},
    {"Катарский риал", "R01355", "QAR", 0},
    {"Киргизский сом", "R01370", "KGS", 0},
    {"Китайский юань", "R01375", "CNY", 0},
    {"Кубинское песо", "R01395", "CUP", 0},
    {"Молдавский лей", "R01500", "MDL", 0},
    {"Монгольский тугрик", "R01503", "MNT", 0},
    {"Мьянманский кьят", "R02005", "MMK", 0},
    {"Нигерийская найра", "R01520", "NGN", 0},
    {"Новозеландский доллар", "R01530", "NZD", 0},
    {"Оманский риал", "R01540", "OMR", 0},
    {"Польский злотый", "R01565", "PLN", 0},
    {"Румынский лей", "R01585F", "RON", 0},
    {"Саудовский риял", "R01580", "SAR", 0},
    {"Сербский динар", "R01805F", "RSD", 0},
    {"Таджикский сомони", "R01670", "TJS", 0},
    {"Таиландский бат", "R01675", "THB", 0},
    {"Туркменский манат", "R01710A", "TMT", 0},
    {"Узбекский сум", "R01717", "UZS", 0},
    {"Чешская крона", "R01760", "CZK", 0},
    {"Эфиопский быр", "R01800", "ETB", 0},
    {"Южноафриканский рэнд", "R01810", "ZAR", 0},
    {"Южнокорейская вона", "R01815", "KRW", 0},
};

const CurrencyRename kRenames[] = {
    {"BYR", 20160701, "R01090B", "BYN"}, // the Belarusian rouble redenominated 10000:1
    {"TRL", 20050101, "R01700J", "TRY"}, // the Turkish lira redenominated 1000000:1
};

constexpr size_t kFirstLayoutOthers = 26;

QDate fromNumber(int yyyymmdd) {
    return yyyymmdd ? QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) : QDate();
}

const OtherCurrency* otherOfTable(QStringView table) {
    for (const OtherCurrency& c : kOther) {
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const std::array<ColumnDef, kColumnCount> kCurrency = {{
    {"CURDATE", ColumnType::Date, 0},
    {"NOMINAL", ColumnType::Integer, 0},
    {"KURS", ColumnType::Real, 0},
    {"UPD", ColumnType::Integer, 0},
    {"DT", ColumnType::Date, 0},
}};
const std::array<ColumnDef, kColumnCount> kMrotRefin = {{
    {"CURDATE", ColumnType::Date, 0},
    {"RAZMER", ColumnType::Real, 0},
    {"RAZMER2", ColumnType::Real, 0},
    {"UPD", ColumnType::Integer, 0},
    {"DT", ColumnType::Date, 0},
}};
const std::array<ColumnDef, kColumnCount> kInflation = {{
    {"CURDATE", ColumnType::Date, 0},
    {"KVART", ColumnType::Text, 20},
    {"INDINFL", ColumnType::Real, 0},
    {"UPD", ColumnType::Integer, 0},
    {"DT", ColumnType::Date, 0},
}};
const std::array<ColumnDef, kColumnCount> kPrice = {{
    {"CURDATE", ColumnType::Date, 0},
    {"PERIOD", ColumnType::Text, 18},
    {"TOMONTH", ColumnType::Real, 0},
    {"UPD", ColumnType::Integer, 0},
    {"DT", ColumnType::Date, 0},
}};

const std::vector<TableInfo>& allTables() {
    static const std::vector<TableInfo> tables = [] {
        std::vector<TableInfo> t;
        t.push_back({QStringLiteral("USD"), Layout::Currency});
        t.push_back({QStringLiteral("EUR"), Layout::Currency});
        const auto others = std::span(kOther);
        for (const OtherCurrency& c : others.first(kFirstLayoutOthers))
            t.push_back({QString::fromLatin1(c.table), Layout::Currency});
        t.push_back({QStringLiteral("MROT"), Layout::MrotRefin});
        t.push_back({QStringLiteral("refin"), Layout::MrotRefin});
        t.push_back({QStringLiteral("infl"), Layout::Inflation});
        t.push_back({QStringLiteral("price"), Layout::Price});
        // Last, so that the tables of the first layout are the first ones.
        for (const OtherCurrency& c : others.subspan(kFirstLayoutOthers))
            t.push_back({QString::fromLatin1(c.table), Layout::Currency});
        return t;
    }();
    return tables;
}
} // namespace

namespace Catalog {
std::span<const TableInfo> tables() {
    return allTables();
}

std::optional<TableInfo> findTable(QStringView name) {
    for (const TableInfo& t : allTables()) {
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

const std::array<ColumnDef, kColumnCount>& columns(Layout layout) {
    switch (layout) {
    case Layout::Currency:
        return kCurrency;
    case Layout::MrotRefin:
        return kMrotRefin;
    case Layout::Inflation:
        return kInflation;
    case Layout::Price:
        return kPrice;
    }
    return kCurrency;
}

namespace {
// The catalogue's names are upper-case ASCII: a name of ASCII letters is compared by folding them; anything
// else goes to Qt's full case folding. A lookup comes for every value an import writes.
std::optional<bool> asciiSameName(QStringView name, const char* column) {
    qsizetype i = 0;
    for (; column[i] != '\0'; ++i) {
        if (i >= name.size())
            return false;
        char16_t c = name[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c != char16_t(column[i]))
            return false;
    }
    return i == name.size();
}
} // namespace

int columnIndex(Layout layout, QStringView name) {
    const auto& cols = columns(layout);
    for (int i = 0; i < kColumnCount; ++i) {
        const char* column = cols[size_t(i)].name;
        const std::optional<bool> same = asciiSameName(name, column);
        if (same ? *same : name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int columnIndex(Layout layout, const char* name) {
    const auto& cols = columns(layout);
    for (int i = 0; i < kColumnCount; ++i) {
        if (std::strcmp(cols[size_t(i)].name, name) == 0)
            return i;
    }
    return columnIndex(layout, QString::fromLatin1(name));
}

std::span<const OtherCurrency> otherCurrencies() {
    return kOther;
}

QString otherCurrencyName(int row) {
    if (row < 0 || row >= int(std::size(kOther)))
        return QString();
    return QString::fromUtf8(kOther[row].name);
}

const QList<CurrencyTable>& currencies() {
    static const QList<CurrencyTable> list = [] {
        QList<CurrencyTable> l{{QStringLiteral("USD"), QStringLiteral("Доллар США"), QStringLiteral("R01235")},
                               {QStringLiteral("EUR"), QStringLiteral("Евро"), QStringLiteral("R01239")}};
        for (const OtherCurrency& c : kOther)
            l.append({QString::fromLatin1(c.table), QString::fromUtf8(c.name), QString::fromLatin1(c.code)});
        return l;
    }();
    return list;
}

std::span<const TableInfo> addedTables() {
    return tables().subspan(firstLayoutTables().size());
}

std::span<const TableInfo> firstLayoutTables() {
    return tables().first(allTables().size() - (std::size(kOther) - kFirstLayoutOthers));
}

std::span<const CurrencyRename> renames() {
    return kRenames;
}

QDate lastQuotedDay(QStringView table) {
    const OtherCurrency* c = otherOfTable(table);
    return c ? fromNumber(c->lastQuoted) : QDate();
}

QString displayCode(QStringView table, QDate day) {
    for (const CurrencyRename& r : kRenames) {
        if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0 && (!day.isValid() || day >= r.sinceDay()))
            return QLatin1String(r.iso);
    }
    return table.toString().toUpper();
}

QString currencyCaption(const CurrencyTable& currency) {
    return currency.name + QStringLiteral(" (") + displayCode(currency.table) + QLatin1Char(')');
}
} // namespace Catalog
