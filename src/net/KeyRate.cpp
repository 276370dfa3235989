#include "KeyRate.h"

#include "common/NumberText.h"
#include "store/IsoDate.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace KeyRate {

DownloadRequest request(const DownloadRequest& limits, const QString& serviceBase, QDate from, QDate to) {
    DownloadRequest r = limits;
    r.url = serviceBase + QLatin1String(kPath);
    r.headers = {QByteArray("Content-Type: text/xml; charset=utf-8"), QByteArray("SOAPAction: \"") + kAction + '"'};
    r.postBody = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                            "<KeyRateXML xmlns=\"http://web.cbr.ru/\"><fromDate>") +
                 isoDateText(from).toLatin1() + QByteArray("</fromDate><ToDate>") + isoDateText(to).toLatin1() +
                 QByteArray("</ToDate></KeyRateXML></soap:Body></soap:Envelope>");
    return r;
}

namespace {
// DT carries the bank's own offset (2024-10-28T00:00:00+03:00): the day is the text's, never shifted by a zone.
std::optional<QDate> readDay(const QString& text) {
    const QByteArray day = text.trimmed().left(10).toLatin1();
    const QDate d = parseIsoDate(day.constData(), int(day.size()));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<Fixed4> readRate(const QString& text) {
    const auto number = parseDecimal(text.trimmed(), QLatin1Char('.'));
    // More than four places would be rounded by the store: refused rather than stored otherwise than sent.
    const auto count = number ? number->exactTenThousandths() : std::nullopt;
    if (!count)
        return std::nullopt;
    return Fixed4::fromCount(*count);
}
} // namespace

Answer parse(const QByteArray& document) {
    Answer answer;
    const QString noData = QStringLiteral("ответ не содержит данных о ключевой ставке");
    QXmlStreamReader xml(document);
    std::optional<QString> dt, rate;
    bool inRecord = false;
    // Only the records of the method's result count: any other well-formed page (a proxy's, the currency
    // service's) would otherwise read as a key rate with nothing new.
    bool resultSeen = false;
    int depth = 0;
    int resultDepth = 0; // of the open result element, 0 outside it
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringView name = xml.name();
            if (name == QLatin1String("Fault")) {
                answer.problem = QStringLiteral("служба ответила ошибкой");
                return answer;
            }
            if (resultDepth == 0 && (name == QLatin1String("KeyRateXMLResult") || name == QLatin1String("KeyRate"))) {
                resultDepth = depth;
                resultSeen = true;
            } else if (resultDepth > 0 && name == QLatin1String("KR")) {
                inRecord = true;
                dt.reset();
                rate.reset();
            } else if (inRecord && name == QLatin1String("DT")) {
                dt = xml.readElementText();
                --depth; // the reader stands on the end tag
            } else if (inRecord && name == QLatin1String("Rate")) {
                rate = xml.readElementText();
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == resultDepth)
                resultDepth = 0;
            --depth;
            if (!inRecord || xml.name() != QLatin1String("KR"))
                continue;
            inRecord = false;
            const auto day = dt ? readDay(*dt) : std::nullopt;
            const auto value = rate ? readRate(*rate) : std::nullopt;
            if (!day || !value || value->count() <= 0) {
                answer.problem = QStringLiteral("в ответе неверная запись ключевой ставки");
                answer.days.clear();
                return answer;
            }
            answer.days.append({*day, *value});
        }
    }
    if (xml.hasError() || !resultSeen) {
        answer.problem = noData;
        answer.days.clear();
        return answer;
    }
    answer.readable = true;
    return answer;
}

QDate joinDay() {
    return QDate(2016, 1, 1);
}

QDate firstDayToAsk(QDate newestStored) {
    const QDate next = newestStored.isValid() ? newestStored.addDays(1) : joinDay();
    return std::max(next, joinDay());
}

QList<Day> changePoints(QList<Day> days, std::optional<Fixed4> inForce, QDate askedFrom) {
    std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
    const bool joins = askedFrom.isValid() && askedFrom == joinDay();
    QList<Day> changes;
    QDate previous;
    bool earliest = true;
    for (const Day& day : std::as_const(days)) {
        if (day.date == previous)
            continue; // a day the answer repeats counts once, as it first occurs
        previous = day.date;
        if (askedFrom.isValid() && day.date < askedFrom)
            continue;
        const QDate date = joins && earliest ? askedFrom : day.date;
        earliest = false;
        if (inForce && *inForce == day.rate)
            continue;
        changes.append({date, day.rate});
        inForce = day.rate;
    }
    return changes;
}

} // namespace KeyRate
