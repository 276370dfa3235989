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

namespace {
// The answer read element by element. Only the records of the method's result count: any other well-formed page
// (a proxy's, the currency service's) would otherwise read as a key rate with nothing new.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray& document) : m_xml(document) {}

    Answer read() {
        while (!m_xml.atEnd() && m_answer.problem.isEmpty()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                onStart();
            else if (m_xml.isEndElement())
                onEnd();
        }
        if (m_answer.problem.isEmpty() && (m_xml.hasError() || !m_resultSeen))
            fail(QStringLiteral("ответ не содержит данных о ключевой ставке"));
        m_answer.readable = m_answer.problem.isEmpty();
        return m_answer;
    }

private:
    void fail(const QString& problem) {
        m_answer.problem = problem;
        m_answer.days.clear();
    }

    void onStart() {
        ++m_depth;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("Fault")) {
            fail(QStringLiteral("служба ответила ошибкой"));
        } else if (m_resultDepth == 0 &&
                   (name == QLatin1String("KeyRateXMLResult") || name == QLatin1String("KeyRate"))) {
            m_resultDepth = m_depth;
            m_resultSeen = true;
        } else if (m_resultDepth > 0 && name == QLatin1String("KR")) {
            m_inRecord = true;
            m_dt.reset();
            m_rate.reset();
        } else if (m_inRecord && name == QLatin1String("DT")) {
            m_dt = m_xml.readElementText();
            --m_depth; // the reader stands on the end tag
        } else if (m_inRecord && name == QLatin1String("Rate")) {
            m_rate = m_xml.readElementText();
            --m_depth;
        }
    }

    void onEnd() {
        if (m_depth == m_resultDepth)
            m_resultDepth = 0;
        --m_depth;
        if (m_inRecord && m_xml.name() == QLatin1String("KR"))
            endRecord();
    }

    void endRecord() {
        m_inRecord = false;
        const auto day = m_dt ? readDay(*m_dt) : std::nullopt;
        const auto value = m_rate ? readRate(*m_rate) : std::nullopt;
        if (!day || !value || value->count() <= 0)
            fail(QStringLiteral("в ответе неверная запись ключевой ставки"));
        else
            m_answer.days.append({*day, *value});
    }

    QXmlStreamReader m_xml;
    Answer m_answer;
    std::optional<QString> m_dt, m_rate; // of the open KR element
    bool m_inRecord = false;
    bool m_resultSeen = false;
    int m_depth = 0;
    int m_resultDepth = 0; // of the open result element, 0 outside it
};
} // namespace

Answer parse(const QByteArray& document) {
    return AnswerReader(document).read();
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
