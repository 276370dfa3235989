/*
 * Tests the pure functions of KeyRate: building the SOAP request, parsing its answer into dated
 * rates, reducing a list of days to the days where the rate changes, and choosing the first day to
 * ask for. No network is used. Answers are built as strings with envelope() and kr(), and days are
 * converted to and from "dd.MM.yyyy=rate" text so that expected results read as plain lists. Rates
 * are Fixed4 values counted in ten-thousandths, so 15.5 is a count of 155000.
 */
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
    void firstDayToAsk_data();
    void firstDayToAsk();
};

namespace {
// Wraps the given KR records in the SOAP response shape the parser looks for, with KeyRate inside
// KeyRateXMLResult. An empty argument gives a result that holds no records.
QByteArray envelope(const QByteArray& records) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><KeyRateXMLResponse "
           "xmlns=\"http://web.cbr.ru/\"><KeyRateXMLResult><KeyRate xmlns=\"\">" +
           records + "</KeyRate></KeyRateXMLResult></KeyRateXMLResponse></soap:Body></soap:Envelope>";
}

// One record, with the DT timestamp and the Rate passed as unchecked text so that malformed values
// can be tested.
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

// The reverse of text(): the rate is scaled by 10000 and rounded, so "15.5" becomes the count
// 155000. qRound64 absorbs the binary error of the double.
QList<KeyRate::Day> days(const QStringList& items) {
    QList<KeyRate::Day> out;
    for (const QString& item : items) {
        const QStringList parts = item.split('=');
        out.append(
            {QDate::fromString(parts[0], "dd.MM.yyyy"), Fixed4::fromCount(qRound64(parts[1].toDouble() * 10000))});
    }
    return out;
}
} // namespace

// The stall limit of the given request is kept while the URL, headers and body are filled in. The
// dates are written in ISO form inside fromDate and ToDate.
void TestKeyRate::request() {
    DownloadRequest limits;
    limits.stallTimeoutMs = 1234;
    const DownloadRequest r = KeyRate::request(limits, "http://127.0.0.1:8080", QDate(2025, 12, 23), QDate(2026, 1, 5));
    // The fixed service path is appended to the base address given.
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
    // Two problem texts are shared by several rows: one for an answer that holds no key-rate data,
    // and one for a bad record.
    const QString noData = QStringLiteral("ответ не содержит данных о ключевой ставке");
    const QString badRecord = QStringLiteral("в ответе неверная запись ключевой ставки");
    // The +03:00 offset is dropped and only the calendar date is kept. Days keep the order of the
    // answer, which is newest first here.
    QTest::newRow("two days, the bank's offset ignored")
        << envelope(kr("2024-10-28T00:00:00+03:00", "21.00") + kr("2024-10-25T00:00:00+03:00", "19.00")) << true
        << QStringList{"28.10.2024=21", "25.10.2024=19"} << QString();
    QTest::newRow("a fraction") << envelope(kr("2013-09-13T00:00:00+04:00", "5.5")) << true
                                << QStringList{"13.09.2013=5.5"} << QString();
    // A result with no records is readable and simply adds nothing, unlike the unreadable rows
    // below.
    QTest::newRow("no KR: nothing new") << envelope("") << true << QStringList{} << QString();
    QTest::newRow("an empty result: nothing new")
        << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                      "<KeyRateXMLResponse xmlns=\"http://web.cbr.ru/\"><KeyRateXMLResult/></KeyRateXMLResponse>"
                      "</soap:Body></soap:Envelope>")
        << true << QStringList{} << QString();
    QTest::newRow("not XML") << QByteArray("<html><body>busy") << false << QStringList{} << noData;
    // A SOAP fault gets its own problem text, saying the service answered with an error.
    QTest::newRow("a fault") << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                           "<soap:Body><soap:Fault><faultstring>x</faultstring></soap:Fault>"
                                           "</soap:Body></soap:Envelope>")
                             << false << QStringList{} << QStringLiteral("служба ответила ошибкой");
    QTest::newRow("a well-formed page") << QByteArray("<html><body><p>Технические работы</p></body></html>") << false
                                        << QStringList{} << noData;
    // Well-formed XML from another service is rejected, because records count only inside the
    // key-rate result.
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
    // The rate must use a dot and at most four places, since it is held in ten-thousandths. A
    // comma or a fifth place makes the whole answer unreadable.
    QTest::newRow("a comma") << envelope(kr("2024-10-28T00:00:00+03:00", "21,00")) << false << QStringList{}
                             << badRecord;
    QTest::newRow("five places") << envelope(kr("2024-10-28T00:00:00+03:00", "21.00001")) << false << QStringList{}
                                 << badRecord;
    QTest::newRow("no rate") << envelope("<KR><DT>2024-10-28T00:00:00+03:00</DT></KR>") << false << QStringList{}
                             << badRecord;
    // An out-of-range month and a one-digit month both fail, so the date must be an exact
    // yyyy-MM-dd.
    QTest::newRow("bad day") << envelope(kr("2024-13-28T00:00:00+03:00", "21.00")) << false << QStringList{}
                             << badRecord;
    QTest::newRow("short day") << envelope(kr("2024-1-28T00:00:00+03:00", "21.00")) << false << QStringList{}
                               << badRecord;
    // A zero rate counts as a bad record, not as a rate.
    QTest::newRow("zero") << envelope(kr("2024-10-28T00:00:00+03:00", "0")) << false << QStringList{} << badRecord;
}

void TestKeyRate::parse() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, readable);
    QFETCH(QStringList, days);
    QFETCH(QString, problem);
    const KeyRate::Answer a = KeyRate::parse(answer);
    // A single bad record makes the whole answer unreadable with no days at all, rather than
    // returning a partial list.
    QCOMPARE(a.readable, readable);
    QCOMPARE(a.problem, problem);
    if (readable)
        QCOMPARE(text(a.days), days);
    else
        QVERIFY(a.days.isEmpty());
}

void TestKeyRate::changePoints_data() {
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<double>("inForce");  // 0: the series is empty
    QTest::addColumn<QDate>("askedFrom"); // invalid: not given
    QTest::addColumn<QStringList>("changes");
    const QDate none;
    // A series already at 16 that receives days at 16 yields no change points.
    QTest::newRow("the rate in force") << QStringList{"23.12.2025=16", "24.12.2025=16"} << 16.0 << none
                                       << QStringList{};
    // Only the first day of a new rate is a change point; the same rate on later days is not.
    QTest::newRow("a new rate") << QStringList{"13.02.2026=16", "16.02.2026=15.5", "17.02.2026=15.5"} << 16.0 << none
                                << QStringList{"16.02.2026=15.5"};
    QTest::newRow("weekend gap: the first day listed")
        << QStringList{"13.02.2026=16", "16.02.2026=15.5"} << 16.0 << none << QStringList{"16.02.2026=15.5"};
    // The days are taken in date order. From 16.5 in force, the earliest day at 16 is a change,
    // then 15.5, then 15; repeats of 16 and 15.5 add nothing.
    QTest::newRow("unordered answer") << QStringList{"17.02.2026=15.5", "23.12.2025=16", "16.02.2026=15.5",
                                                     "13.02.2026=16", "20.03.2026=15"}
                                      << 16.5 << none
                                      << QStringList{"23.12.2025=16", "16.02.2026=15.5", "20.03.2026=15"};
    // Every switch counts, including a return to an earlier value.
    QTest::newRow("back to an earlier rate") << QStringList{"01.03.2026=15", "02.03.2026=16"} << 16.0 << none
                                             << QStringList{"01.03.2026=15", "02.03.2026=16"};
    // With no rate in force, the first day is a change point even though the next day repeats it.
    QTest::newRow("empty series") << QStringList{"01.03.2026=15", "02.03.2026=15"} << 0.0 << none
                                  << QStringList{"01.03.2026=15"};
    // When a date appears twice the first occurrence wins: 15 differs from the 16 in force and is
    // kept, and the 17 is dropped.
    QTest::newRow("a day twice: as it first occurs")
        << QStringList{"01.03.2026=15", "01.03.2026=17"} << 16.0 << none << QStringList{"01.03.2026=15"};

    // The refinancing rate follows the key rate from 01.01.2016 on; its history before that is its own.
    const QDate join(2016, 1, 1);
    const QStringList from2016{"14.06.2016=10.5", "11.01.2016=11", "12.01.2016=11"};
    // With askedFrom set to the join day, the earliest listed day's rate is dated askedFrom
    // instead of its own date. 11 differs from 8.25 in force, so it is a change point; the later
    // 10.5 keeps its own date.
    QTest::newRow("joins 2016: the first working day's rate from 01.01")
        << from2016 << 8.25 << join << QStringList{"01.01.2016=11", "14.06.2016=10.5"};
    QTest::newRow("joins 2016 into an empty series")
        << from2016 << 0.0 << join << QStringList{"01.01.2016=11", "14.06.2016=10.5"};
    // If the rate in force already equals the earliest day's rate, nothing is emitted for the join
    // day.
    QTest::newRow("joins 2016 at the rate in force") << from2016 << 11.0 << join << QStringList{"14.06.2016=10.5"};
    QTest::newRow("joins 2016: a new rate on the first working day")
        << QStringList{"11.01.2016=11", "12.01.2016=10"} << 8.25 << join
        << QStringList{"01.01.2016=11", "12.01.2016=10"};
    // The first occurrence on the earliest day, 11, decides. The 12 on that day is dropped, and
    // the next day's 11 is no change.
    QTest::newRow("joins 2016: the earliest day repeated")
        << QStringList{"11.01.2016=11", "11.01.2016=12", "12.01.2016=11"} << 8.25 << join
        << QStringList{"01.01.2016=11"};
    // A day before askedFrom is ignored, so the day moved to askedFrom is the earliest day inside
    // the range, not the earlier listed one.
    QTest::newRow("days before the range are not its own")
        << QStringList{"17.12.2015=11", "11.01.2016=11", "14.06.2016=10.5"} << 8.25 << join
        << QStringList{"01.01.2016=11", "14.06.2016=10.5"};
    // Here askedFrom lies before the first listed day, yet the change keeps its listed date. The
    // expectations thus tie the move to askedFrom to the join case above.
    QTest::newRow("a later range keeps the first listed day")
        << QStringList{"16.02.2026=15.5", "17.02.2026=15.5"} << 16.0 << QDate(2026, 2, 14)
        << QStringList{"16.02.2026=15.5"};
}

void TestKeyRate::changePoints() {
    QFETCH(QStringList, answer);
    QFETCH(double, inForce);
    QFETCH(QDate, askedFrom);
    QFETCH(QStringList, changes);
    // 0 in the data column stands for no rate in force and is passed to changePoints as nullopt.
    const std::optional<Fixed4> rate =
        inForce > 0 ? std::optional<Fixed4>(Fixed4::fromCount(qRound64(inForce * 10000))) : std::nullopt;
    QCOMPARE(text(KeyRate::changePoints(days(answer), rate, askedFrom)), changes);
}

void TestKeyRate::firstDayToAsk_data() {
    QTest::addColumn<QDate>("newest"); // invalid: an empty series
    QTest::addColumn<QDate>("first");
    // With no history, or history only before the join day, asking starts at the join day. Later
    // on, it starts the day after the newest stored day.
    QTest::newRow("empty series") << QDate() << QDate(2016, 1, 1);
    QTest::newRow("history of its own before 2016") << QDate(2012, 9, 14) << QDate(2016, 1, 1);
    // The last day before the join gives the join day, which is also the next day, so both rules
    // agree here.
    QTest::newRow("last day before 2016") << QDate(2015, 12, 31) << QDate(2016, 1, 1);
    QTest::newRow("joined already") << QDate(2016, 1, 1) << QDate(2016, 1, 2);
    QTest::newRow("recent") << QDate(2025, 12, 22) << QDate(2025, 12, 23);
}

// An invalid newest date stands for an empty series, as the data column's comment says.
void TestKeyRate::firstDayToAsk() {
    QFETCH(QDate, newest);
    QFETCH(QDate, first);
    QCOMPARE(KeyRate::firstDayToAsk(newest), first);
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestKeyRate)
#include "tst_keyrate.moc"
