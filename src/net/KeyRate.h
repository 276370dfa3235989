#pragma once

#include "HttpClient.h"
#include "store/Fixed4.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The central bank's key rate, asked of its DailyInfo web service. Since 01.01.2016 the refinancing rate equals
// the key rate, so its changes continue the refinancing-rate series.
namespace KeyRate {
inline constexpr char kPath[] = "/DailyInfoWebServ/DailyInfo.asmx";
inline constexpr char kAction[] = "http://web.cbr.ru/KeyRateXML";

// The SOAP 1.1 request for the days from..to on the service's host; the limits come from `limits`.
DownloadRequest request(const DownloadRequest& limits, const QString& serviceBase, QDate from, QDate to);

struct Day {
    QDate date;
    Fixed4 rate;
};
struct Answer {
    bool readable = false; // well-formed, no fault, and every KR element with a date and a rate
    QString problem;       // why it is not readable
    QList<Day> days;       // as they came
};
Answer parse(const QByteArray& document);

// The day since which the refinancing rate equals the key rate (the bank's directive 3894-U, 01.01.2016). The
// refinancing series has values of its own before it, which the key rate must not follow.
QDate joinDay();
// The first day to ask after the newest stored record (invalid: an empty series): the day after it, never before
// joinDay().
QDate firstDayToAsk(QDate newestStored);

// The days on which a new rate starts, oldest first: a day whose rate equals the one in force (the one before it
// in date order, or `inForce` for the first) adds nothing. Days before `askedFrom` are not the range's and are
// left out. A range asked from joinDay() joins the series there: the answer lists working days only (its first
// in 2016 is 11.01), so its earliest day stands for joinDay().
QList<Day> changePoints(QList<Day> days, std::optional<Fixed4> inForce, QDate askedFrom = QDate());
} // namespace KeyRate
