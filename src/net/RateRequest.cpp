#include "RateRequest.h"

#include "common/RegionalSettings.h"
#include "store/TableCatalog.h"

#include <QUrl>

namespace RateRequest {

std::optional<QString> serviceBase(const QString& override) {
    QString text = override.trimmed();
    if (text.isEmpty())
        text = qEnvironmentVariable(kServiceVariable).trimmed();
    if (text.isEmpty())
        text = QLatin1String(kDefaultService);
    const QUrl given(text, QUrl::StrictMode);
    const QString scheme = given.scheme().toLower();
    if (!given.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        given.host().isEmpty())
        return std::nullopt;
    QUrl base;
    base.setScheme(scheme);
    base.setHost(given.host());
    base.setPort(given.port());
    return base.toString(QUrl::FullyEncoded);
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString url(const QString& serviceBase, QDate from, QDate to, const QString& currencyCode) {
    return serviceBase + QStringLiteral("/scripts/XML_dynamic.asp?date_req1=") + dateText(from) +
           QStringLiteral("&date_req2=") + dateText(to) + QStringLiteral("&VAL_NM_RQ=") + currencyCode;
}

std::optional<QString> codeForSeries(Series series, int otherCurrencyRow) {
    if (const char* code = SeriesTable::of(series).serviceCode)
        return QString::fromLatin1(code);
    if (series != Series::OtherCurrency)
        return std::nullopt;
    const auto others = Catalog::otherCurrencies();
    if (otherCurrencyRow < 0 || otherCurrencyRow >= int(others.size()))
        return std::nullopt;
    return QString::fromLatin1(others[size_t(otherCurrencyRow)].code).trimmed();
}

std::optional<QString> codeForTable(const QString& table) {
    for (const SeriesInfo& s : SeriesTable::all()) {
        if (s.table && s.serviceCode && table.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.serviceCode);
    }
    for (const OtherCurrency& c : Catalog::otherCurrencies()) {
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.code).trimmed();
    }
    return std::nullopt;
}

QList<CodeSpan> codeSpans(const QString& table, QDate from, QDate to) {
    const auto code = codeForTable(table);
    if (!code || !from.isValid() || !to.isValid() || from > to)
        return {};
    return codeSpansOfCode(*code, from, to);
}

QList<CodeSpan> codeSpansOfCode(const QString& code, QDate from, QDate to) {
    QList<CodeSpan> spans{{code, from, to}};
    if (!from.isValid() || !to.isValid() || from > to)
        return spans;
    for (const CurrencyRename& change : Catalog::renames()) {
        if (codeForTable(QString::fromLatin1(change.table)) != code)
            continue;
        CodeSpan& last = spans.last();
        const QString later = QString::fromLatin1(change.code);
        const QDate since = change.sinceDay();
        if (since <= last.from) {
            last.code = later;
        } else if (since <= last.to) {
            spans.append({later, since, last.to});
            spans[spans.size() - 2].to = since.addDays(-1);
        }
    }
    return spans;
}

std::optional<QDate> readRangeDate(const QString& text, const RegionalSettings& regional, int currentYear) {
    // A masked field may show its blanks as underscores.
    QString blanked = text;
    blanked.replace(QLatin1Char('_'), QLatin1Char(' '));
    return regional.parseDate(blanked, currentYear);
}

QString problemCause(Problem problem) {
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NoCurrency:
        return QStringLiteral("для этого ряда курсы не загружаются");
    case Problem::BadService:
        return QStringLiteral("неверный адрес службы");
    case Problem::BadDate:
        return QStringLiteral("дата не распознана");
    }
    return QString();
}

Assembled assemble(const DownloadRequest& limits, const std::optional<QString>& code, const QString& serviceOverride,
                   const QString& fromText, const QString& toText, const RegionalSettings& regional, int currentYear) {
    Assembled out;
    if (!code) {
        out.problem = Problem::NoCurrency;
        return out;
    }
    const auto base = serviceBase(serviceOverride);
    if (!base) {
        out.problem = Problem::BadService;
        return out;
    }
    const auto from = readRangeDate(fromText, regional, currentYear);
    const auto to = readRangeDate(toText, regional, currentYear);
    if (!from || !to) {
        out.problem = Problem::BadDate;
        return out;
    }
    out.from = *from;
    out.to = *to;
    for (const CodeSpan& span : codeSpansOfCode(*code, *from, *to)) {
        DownloadRequest request = limits;
        request.url = url(*base, span.from, span.to, span.code);
        out.requests.append(request);
    }
    return out;
}

} // namespace RateRequest
