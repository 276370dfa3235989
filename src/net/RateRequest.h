#pragma once

#include "HttpClient.h"
#include "store/Series.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct RegionalSettings;

// The request to the central bank's dynamic rate service: its address, the currency codes, the date form.
namespace RateRequest {
inline constexpr char kDefaultService[] = "http://www.cbr.ru";
inline constexpr char kServiceVariable[] = "TARVEL_SERVICE";

// Scheme, host and port of the service: the given address, else the environment variable TARVEL_SERVICE, else
// the default. Nothing when the chosen text is no http or https address with a host.
std::optional<QString> serviceBase(const QString& override = QString());

// dd.mm.yyyy with dots, whatever the user's regional settings.
QString dateText(QDate date);

QString url(const QString& serviceBase, QDate from, QDate to, const QString& currencyCode);

// The code sent for a series: its own, or for the other currencies the code of the currency list's row. Nothing
// for a series without one or a row outside the list.
std::optional<QString> codeForSeries(Series series, int otherCurrencyRow);
// The code of a currency table (USD, EUR or another currency's), letter case ignored.
std::optional<QString> codeForTable(const QString& table);

// One request of a range: the service knows some currencies under another code since a day (the Belarusian
// rouble as R01090B since 01.07.2016, the Turkish lira as R01700J since 01.01.2005).
struct CodeSpan {
    QString code;
    QDate from;
    QDate to;
};
// The requests that cover from..to for the table's currency, one per code in force; empty for a table without a
// code or an empty range.
QList<CodeSpan> codeSpans(const QString& table, QDate from, QDate to);
// The same for a currency given by its catalogue code. A range that starts after its end is one request, as
// given.
QList<CodeSpan> codeSpansOfCode(const QString& code, QDate from, QDate to);

// A date field of the download: the user's date order and separator, the 50-year window for short years.
std::optional<QDate> readRangeDate(const QString& text, const RegionalSettings& regional, int currentYear);

enum class Problem { None, NoCurrency, BadService, BadDate };
struct Assembled {
    Problem problem = Problem::None;
    // Only without a problem: one request, or one per code where the range crosses a change of the code.
    QList<DownloadRequest> requests;
    QDate from; // the days asked, as read from the fields
    QDate to;
    bool ok() const { return problem == Problem::None; }
};
// The requests of one download: the limits of `limits`, the series' code, the service (serviceBase's choice),
// the two date fields. Checked in this order; the first fault is the problem.
// The cause a failed assembly gives on the message's second line.
QString problemCause(Problem problem);
Assembled assemble(const DownloadRequest& limits, const std::optional<QString>& code, const QString& serviceOverride,
                   const QString& fromText, const QString& toText, const RegionalSettings& regional, int currentYear);
} // namespace RateRequest
