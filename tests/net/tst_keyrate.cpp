#include "net/KeyRate.h"

#include <QtTest>

class TestKeyRate : public QObject {
    Q_OBJECT
private slots:
    void request();
    void parse_data();
    void parse();
    void changePoints_data();
    void changePoints();
};

namespace {
QByteArray envelope(const QByteArray& records) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><KeyRateXMLResponse "
           "xmlns=\"http://web.cbr.ru/\"><KeyRateXMLResult><KeyRate xmlns=\"\">" +
           records + "</KeyRate></KeyRateXMLResult></KeyRateXMLResponse></soap:Body></soap:Envelope>";
}

QByteArray kr(const char* dt, const char* rate) {
    return QByteArray("<KR><DT>") + dt + "</DT><Rate>" + rate + "</Rate></KR>";
}

// "dd.mm.yyyy=rate" of each day.
QStringList text(const QList<KeyRate::Day>& days) {
    QStringList out;
    for (const KeyRate::Day& d : days)
        out << d.date.toString("dd.MM.yyyy") + "=" + QString::number(d.rate.toDouble(), 'g', 10);
    return out;
}

QList<KeyRate::Day> days(const QStringList& items) {
    QList<KeyRate::Day> out;
    for (const QString& item : items) {
        const QStringList parts = item.split('=');
        out.append({QDate::fromString(parts[0], "dd.MM.yyyy"),
                    Fixed4::fromCount(qRound64(parts[1].toDouble() * 10000))});
    }
    return out;
}
} // namespace

void TestKeyRate::request() {
    DownloadRequest limits;
    limits.stallTimeoutMs = 1234;
    const DownloadRequest r = KeyRate::request(limits, "http://127.0.0.1:8080", QDate(2025, 12, 23), QDate(2026, 1, 5));
    QCOMPARE(r.url, QStringLiteral("http://127.0.0.1:8080/DailyInfoWebServ/DailyInfo.asmx"));
    QCOMPARE(r.stallTimeoutMs, 1234);
    QVERIFY(r.headers.contains("SOAPAction: \"http://web.cbr.ru/KeyRateXML\""));
    QVERIFY(r.headers.contains("Content-Type: text/xml; charset=utf-8"));
    QVERIFY2(r.postBody.contains("<KeyRateXML xmlns=\"http://web.cbr.ru/\"><fromDate>2025-12-23</fromDate>"
                                 "<ToDate>2026-01-05</ToDate></KeyRateXML>"),
             r.postBody.constData());
}

void TestKeyRate::parse_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("problem");
    const QString noData = QStringLiteral("ответ не содержит данных о ключевой ставке");
    const QString badRecord = QStringLiteral("в ответе неверная запись ключевой ставки");
    QTest::newRow("two days, the bank's offset ignored")
        << envelope(kr("2024-10-28T00:00:00+03:00", "21.00") + kr("2024-10-25T00:00:00+03:00", "19.00")) << true
        << QStringList{"28.10.2024=21", "25.10.2024=19"} << QString();
    QTest::newRow("a fraction") << envelope(kr("2013-09-13T00:00:00+04:00", "5.5")) << true
                                << QStringList{"13.09.2013=5.5"} << QString();
    QTest::newRow("no KR: nothing new") << envelope("") << true << QStringList{} << QString();
    QTest::newRow("an empty result: nothing new")
        << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                      "<KeyRateXMLResponse xmlns=\"http://web.cbr.ru/\"><KeyRateXMLResult/></KeyRateXMLResponse>"
                      "</soap:Body></soap:Envelope>")
        << true << QStringList{} << QString();
    QTest::newRow("not XML") << QByteArray("<html><body>busy") << false << QStringList{} << noData;
    QTest::newRow("a fault") << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                           "<soap:Body><soap:Fault><faultstring>x</faultstring></soap:Fault>"
                                           "</soap:Body></soap:Envelope>")
                             << false << QStringList{} << QStringLiteral("служба ответила ошибкой");
    QTest::newRow("a well-formed page") << QByteArray("<html><body><p>Технические работы</p></body></html>") << false
                                        << QStringList{} << noData;
    QTest::newRow("the currency service's answer")
        << QByteArray("<ValCurs ID=\"R01235\"><Record Date=\"28.10.2024\" Id=\"R01235\"><Nominal>1</Nominal>"
                      "<Value>96,7402</Value></Record></ValCurs>")
        << false << QStringList{} << noData;
    QTest::newRow("an envelope without the result")
        << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
                      "</soap:Envelope>")
        << false << QStringList{} << noData;
    QTest::newRow("records outside the result")
        << QByteArray("<Other>") + kr("2024-10-28T00:00:00+03:00", "21.00") + "</Other>" << false << QStringList{}
        << noData;
    QTest::newRow("a comma") << envelope(kr("2024-10-28T00:00:00+03:00", "21,00")) << false << QStringList{}
                             << badRecord;
    QTest::newRow("five places") << envelope(kr("2024-10-28T00:00:00+03:00", "21.00001")) << false << QStringList{}
                                 << badRecord;
    QTest::newRow("no rate") << envelope("<KR><DT>2024-10-28T00:00:00+03:00</DT></KR>") << false << QStringList{}
                             << badRecord;
    QTest::newRow("bad day") << envelope(kr("2024-13-28T00:00:00+03:00", "21.00")) << false << QStringList{}
                             << badRecord;
    QTest::newRow("short day") << envelope(kr("2024-1-28T00:00:00+03:00", "21.00")) << false << QStringList{}
                               << badRecord;
    QTest::newRow("zero") << envelope(kr("2024-10-28T00:00:00+03:00", "0")) << false << QStringList{} << badRecord;
}

void TestKeyRate::parse() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, readable);
    QFETCH(QStringList, days);
    QFETCH(QString, problem);
    const KeyRate::Answer a = KeyRate::parse(answer);
    QCOMPARE(a.readable, readable);
    QCOMPARE(a.problem, problem);
    if (readable)
        QCOMPARE(text(a.days), days);
    else
        QVERIFY(a.days.isEmpty());
}

void TestKeyRate::changePoints_data() {
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<double>("inForce"); // 0: the series is empty
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("the rate in force") << QStringList{"23.12.2025=16", "24.12.2025=16"} << 16.0 << QStringList{};
    QTest::newRow("a new rate") << QStringList{"13.02.2026=16", "16.02.2026=15.5", "17.02.2026=15.5"} << 16.0
                                << QStringList{"16.02.2026=15.5"};
    QTest::newRow("weekend gap: the first day listed")
        << QStringList{"13.02.2026=16", "16.02.2026=15.5"} << 16.0 << QStringList{"16.02.2026=15.5"};
    QTest::newRow("unordered answer")
        << QStringList{"17.02.2026=15.5", "23.12.2025=16", "16.02.2026=15.5", "13.02.2026=16", "20.03.2026=15"}
        << 16.5 << QStringList{"23.12.2025=16", "16.02.2026=15.5", "20.03.2026=15"};
    QTest::newRow("back to an earlier rate") << QStringList{"01.03.2026=15", "02.03.2026=16"} << 16.0
                                             << QStringList{"01.03.2026=15", "02.03.2026=16"};
    QTest::newRow("empty series") << QStringList{"01.03.2026=15", "02.03.2026=15"} << 0.0
                                  << QStringList{"01.03.2026=15"};
    QTest::newRow("a day twice: as it first occurs")
        << QStringList{"01.03.2026=15", "01.03.2026=17"} << 16.0 << QStringList{"01.03.2026=15"};
}

void TestKeyRate::changePoints() {
    QFETCH(QStringList, answer);
    QFETCH(double, inForce);
    QFETCH(QStringList, changes);
    const std::optional<Fixed4> rate =
        inForce > 0 ? std::optional<Fixed4>(Fixed4::fromCount(qRound64(inForce * 10000))) : std::nullopt;
    QCOMPARE(text(KeyRate::changePoints(days(answer), rate)), changes);
}

QTEST_GUILESS_MAIN(TestKeyRate)
#include "tst_keyrate.moc"
