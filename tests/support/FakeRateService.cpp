#include "FakeRateService.h"

#include <QUrlQuery>

namespace {
QDate fromService(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QByteArray between(const QByteArray& text, const QByteArray& open, const QByteArray& close) {
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(close, start + open.size());
    return end < 0 ? QByteArray() : text.mid(start + open.size(), end - start - open.size());
}
} // namespace

FakeRateService::FakeRateService()
    : m_server(std::make_unique<TestHttpServer>([this](const TestRequest& r) { return answer(r); })) {}

FakeRateService::~FakeRateService() {
    m_server.reset(); // its thread stops before the data goes
}

void FakeRateService::addRate(const QString& code, QDate date, int nominal, const QByteArray& value) {
    m_rates[code][date] = Rate{nominal, value};
}

void FakeRateService::fillWorkingDays(const QString& code, QDate from, QDate to, int nominal, qint64 first) {
    qint64 count = first;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const QByteArray text =
            QByteArray::number(count / 10000) + ',' + QByteArray::number(count % 10000).rightJustified(4, '0');
        addRate(code, d, nominal, text);
        ++count;
    }
}

void FakeRateService::addKeyRate(QDate date, const QByteArray& rate) {
    m_keyRate.append({date, rate});
}

QStringList FakeRateService::requested() const {
    QStringList out;
    for (const TestRequest& r : m_server->requests()) {
        if (r.method == "POST") {
            out << QStringLiteral("KeyRate %1-%2")
                       .arg(QString::fromLatin1(between(r.body, "<fromDate>", "</fromDate>")),
                            QString::fromLatin1(between(r.body, "<ToDate>", "</ToDate>")));
            continue;
        }
        const QUrlQuery q(QUrl(QString::fromLatin1(r.target)).query());
        out << QStringLiteral("%1 %2-%3")
                   .arg(q.queryItemValue("VAL_NM_RQ"), q.queryItemValue("date_req1"), q.queryItemValue("date_req2"));
    }
    return out;
}

TestReply FakeRateService::answer(const TestRequest& request) const {
    TestReply r = reply(request);
    r.delayMs = m_latencyMs;
    if (r.mode == TestReply::Mode::Normal)
        r.bytesPerSecond = m_bytesPerSecond;
    return r;
}

TestReply FakeRateService::reply(const TestRequest& request) const {
    if (request.target.startsWith("/scripts/XML_dynamic.asp"))
        return rates(request);
    if (request.target == "/DailyInfoWebServ/DailyInfo.asmx" && request.method == "POST")
        return keyRate(request);
    TestReply missing = TestReply::ok("not here", "text/html");
    missing.status = 404;
    return missing;
}

TestReply FakeRateService::rates(const TestRequest& request) const {
    const QUrlQuery q(QUrl(QString::fromLatin1(request.target)).query());
    const QString code = q.queryItemValue("VAL_NM_RQ");
    const QString fromText = q.queryItemValue("date_req1");
    const QString toText = q.queryItemValue("date_req2");
    if (m_failing.contains(code)) {
        TestReply r = TestReply::ok("<html><body>Internal Server Error</body></html>", "text/html");
        r.status = 500;
        return r;
    }
    QByteArray body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"" + code.toLatin1() +
                      "\" DateRange1=\"" + fromText.toLatin1() + "\" DateRange2=\"" + toText.toLatin1() +
                      "\" name=\"Foreign Currency Market Dynamic\">";
    const QDate from = m_ignoreRange ? QDate(1, 1, 1) : fromService(fromText);
    const QDate to = m_ignoreRange ? QDate(9999, 12, 31) : fromService(toText);
    const auto series = m_rates.constFind(code);
    if (series != m_rates.constEnd()) {
        for (auto it = series->lowerBound(from); it != series->constEnd() && it.key() <= to; ++it)
            body += "<Record Date=\"" + it.key().toString("dd.MM.yyyy").toLatin1() + "\" Id=\"" + code.toLatin1() +
                    "\"><Nominal>" + QByteArray::number(it->nominal) + "</Nominal><Value>" + it->value +
                    "</Value></Record>";
    }
    body += "</ValCurs>";
    TestReply r = TestReply::ok(body, "text/xml; charset=windows-1251");
    if (m_stalling.contains(code)) {
        r.body = body.left(body.size() / 2);
        r.mode = TestReply::Mode::StallAfterBody;
    }
    r.dripMs = m_dripping.value(code);
    return r;
}

TestReply FakeRateService::keyRate(const TestRequest& request) const {
    if (!m_keyRateAnswer.isNull())
        return TestReply::ok(m_keyRateAnswer, "text/xml; charset=utf-8");
    const QDate from =
        QDate::fromString(QString::fromLatin1(between(request.body, "<fromDate>", "</fromDate>")), Qt::ISODate);
    const QDate to =
        QDate::fromString(QString::fromLatin1(between(request.body, "<ToDate>", "</ToDate>")), Qt::ISODate);
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><KeyRateXMLResponse "
                      "xmlns=\"http://web.cbr.ru/\"><KeyRateXMLResult><KeyRate xmlns=\"\">";
    for (const KeyRateDay& day : m_keyRate) {
        if (m_ignoreRange || (day.date >= from && day.date <= to))
            body += "<KR><DT>" + day.date.toString(Qt::ISODate).toLatin1() + "T00:00:00+03:00</DT><Rate>" + day.rate +
                    "</Rate></KR>";
    }
    body += "</KeyRate></KeyRateXMLResult></KeyRateXMLResponse></soap:Body></soap:Envelope>";
    return TestReply::ok(body, "text/xml; charset=utf-8");
}
