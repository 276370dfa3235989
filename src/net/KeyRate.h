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

// The days on which a new rate starts, oldest first: a day whose rate equals the one in force (the one before it
// in date order, or `inForce` for the first) adds nothing.
QList<Day> changePoints(QList<Day> days, std::optional<Fixed4> inForce);
} // namespace KeyRate
