#include "common/RegionalSettings.h"
#include "net/RateRequest.h"

#include <QtTest>

Q_DECLARE_METATYPE(Series)

class TestRateRequest : public QObject {
    Q_OBJECT
private slots:
    void requestUrl_data();
    void requestUrl();
    void serviceBase_data();
    void serviceBase();
    void codeForTable();
    void codeSpans_data();
    void codeSpans();
    void assembledRequests_data();
    void assembledRequests();
};

namespace {
RegionalSettings monthFirstWithSlashes() {
    RegionalSettings r;
    r.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    r.dateSeparator = QLatin1Char('/');
    r.decimalSeparator = QLatin1Char('.');
    return r;
}

// What the download would request for the main window's fields; empty when it requests nothing.
QString requestFor(Series series, int row, const QString& date1, const QString& date2, const RegionalSettings& regional,
                   int currentYear) {
    const auto code = RateRequest::codeForSeries(series, row);
    const auto from = RateRequest::readRangeDate(date1, regional, currentYear);
    const auto to = RateRequest::readRangeDate(date2, regional, currentYear);
    if (!code || !from || !to)
        return QString();
    return RateRequest::url(QStringLiteral("http://www.cbr.ru"), *from, *to, *code);
}
} // namespace

void TestRateRequest::requestUrl_data() {
    QTest::addColumn<Series>("series");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("date1");
    QTest::addColumn<QString>("date2");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("query"); // after "/scripts/XML_dynamic.asp?", empty: no request

    QTest::newRow("dollar") << Series::Dollar << -1 << "02.03.01"
                            << "05.03.01" << false << 2026
                            << "date_req1=02.03.2001&date_req2=05.03.2001&VAL_NM_RQ=R01235";
    QTest::newRow("euro") << Series::Euro << -1 << "10.01.09"
                          << "11.01.09" << false << 2026
                          << "date_req1=10.01.2009&date_req2=11.01.2009&VAL_NM_RQ=R01239";
    QTest::newRow("first other currency")
        << Series::OtherCurrency << 0 << "10.01.09"
        << "11.01.09" << false << 2026 << "date_req1=10.01.2009&date_req2=11.01.2009&VAL_NM_RQ=R01010";
    QTest::newRow("mark") << Series::OtherCurrency << 13 << "10.01.99"
                          << "11.01.99" << false << 2026
                          << "date_req1=10.01.1999&date_req2=11.01.1999&VAL_NM_RQ=R01510";
    QTest::newRow("yen") << Series::OtherCurrency << 25 << "10.01.2009"
                         << "11.01.2009" << false << 2026
                         << "date_req1=10.01.2009&date_req2=11.01.2009&VAL_NM_RQ=R01820";
    QTest::newRow("start after end is sent as typed")
        << Series::Dollar << -1 << "05.03.01"
        << "02.03.01" << false << 2026 << "date_req1=05.03.2001&date_req2=02.03.2001&VAL_NM_RQ=R01235";
    QTest::newRow("58 in 2009 is 2058") << Series::Dollar << -1 << "01.01.58"
                                        << "01.01.58" << false << 2009
                                        << "date_req1=01.01.2058&date_req2=01.01.2058&VAL_NM_RQ=R01235";
    QTest::newRow("59 in 2009 is 1959") << Series::Dollar << -1 << "01.01.59"
                                        << "01.01.59" << false << 2009
                                        << "date_req1=01.01.1959&date_req2=01.01.1959&VAL_NM_RQ=R01235";
    QTest::newRow("09 in 1960") << Series::Dollar << -1 << "01.01.09"
                                << "01.01.09" << false << 1960
                                << "date_req1=01.01.2009&date_req2=01.01.2009&VAL_NM_RQ=R01235";
    QTest::newRow("09 in 2059") << Series::Dollar << -1 << "01.01.09"
                                << "01.01.09" << false << 2059
                                << "date_req1=01.01.2009&date_req2=01.01.2009&VAL_NM_RQ=R01235";
    QTest::newRow("dots whatever the regional settings")
        << Series::Dollar << -1 << "03/02/01"
        << "03/05/01" << true << 2026 << "date_req1=02.03.2001&date_req2=05.03.2001&VAL_NM_RQ=R01235";
    QTest::newRow("blank day before the number")
        << Series::Dollar << -1 << " 2.03.01"
        << "05.03.01" << false << 2026 << "date_req1=02.03.2001&date_req2=05.03.2001&VAL_NM_RQ=R01235";
    QTest::newRow("empty Date1") << Series::Dollar << -1 << "  .  .  "
                                 << "05.03.01" << false << 2026 << "";
    QTest::newRow("empty Date2 shown with underscores") << Series::Dollar << -1 << "02.03.01"
                                                        << "__.__.__" << false << 2026 << "";
    QTest::newRow("incomplete Date1") << Series::Dollar << -1 << "02.03.  "
                                      << "05.03.01" << false << 2026 << "";
    QTest::newRow("no such day") << Series::Dollar << -1 << "30.02.09"
                                 << "05.03.09" << false << 2026 << "";
    QTest::newRow("no other currency chosen") << Series::OtherCurrency << -1 << "02.03.01"
                                              << "05.03.01" << false << 2026 << "";
    QTest::newRow("MROT has no request") << Series::Mrot << -1 << "02.03.01"
                                         << "05.03.01" << false << 2026 << "";
}

void TestRateRequest::requestUrl() {
    QFETCH(Series, series);
    QFETCH(int, row);
    QFETCH(QString, date1);
    QFETCH(QString, date2);
    QFETCH(bool, monthFirst);
    QFETCH(int, currentYear);
    QFETCH(QString, query);
    const RegionalSettings regional = monthFirst ? monthFirstWithSlashes() : RegionalSettings::russian();
    const QString url = requestFor(series, row, date1, date2, regional, currentYear);
    QCOMPARE(url, query.isEmpty() ? QString() : "http://www.cbr.ru/scripts/XML_dynamic.asp?" + query);
}

void TestRateRequest::serviceBase_data() {
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("base"); // empty: refused

    QTest::newRow("default") << ""
                             << ""
                             << "http://www.cbr.ru";
    QTest::newRow("environment") << "http://127.0.0.1:8080"
                                 << ""
                                 << "http://127.0.0.1:8080";
    QTest::newRow("given wins") << "http://127.0.0.1:8080"
                                << "https://example.org:8443/"
                                << "https://example.org:8443";
    QTest::newRow("only scheme and host are taken") << ""
                                                    << "http://localhost:81/some/path?x=1"
                                                    << "http://localhost:81";
    QTest::newRow("not http") << ""
                              << "ftp://127.0.0.1"
                              << "";
    QTest::newRow("no host") << ""
                             << "http://"
                             << "";
    QTest::newRow("bad environment") << "127.0.0.1 8080"
                                     << ""
                                     << "";
}

void TestRateRequest::serviceBase() {
    QFETCH(QString, environment);
    QFETCH(QString, given);
    QFETCH(QString, base);
    if (environment.isEmpty())
        qunsetenv(RateRequest::kServiceVariable);
    else
        qputenv(RateRequest::kServiceVariable, environment.toUtf8());
    const auto result = RateRequest::serviceBase(given);
    qunsetenv(RateRequest::kServiceVariable);
    QCOMPARE(result.value_or(QString()), base);
}

void TestRateRequest::codeForTable() {
    QCOMPARE(RateRequest::codeForTable("usd").value_or(""), QStringLiteral("R01235"));
    QCOMPARE(RateRequest::codeForTable("EUR").value_or(""), QStringLiteral("R01239"));
    QCOMPARE(RateRequest::codeForTable("dem").value_or(""), QStringLiteral("R01510"));
    QCOMPARE(RateRequest::codeForTable("JPY").value_or(""), QStringLiteral("R01820"));
    QVERIFY(!RateRequest::codeForTable("MROT"));
}

void TestRateRequest::codeSpans_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("spans");
    const QDate first(1992, 7, 1);
    const QDate tomorrow(2026, 12, 12);
    QTest::newRow("one code") << "USD" << first << tomorrow << QStringList{"R01235 01.07.1992-12.12.2026"};
    QTest::newRow("across the rouble's change")
        << "byr" << first << tomorrow << QStringList{"R01090 01.07.1992-30.06.2016", "R01090B 01.07.2016-12.12.2026"};
    QTest::newRow("from the change day") << "BYR" << QDate(2016, 7, 1) << tomorrow
                                         << QStringList{"R01090B 01.07.2016-12.12.2026"};
    QTest::newRow("up to the day before")
        << "BYR" << first << QDate(2016, 6, 30) << QStringList{"R01090 01.07.1992-30.06.2016"};
    QTest::newRow("the lira's last old day")
        << "TRL" << QDate(2004, 12, 31) << tomorrow
        << QStringList{"R01700 31.12.2004-31.12.2004", "R01700J 01.01.2005-12.12.2026"};
    QTest::newRow("empty range") << "TRL" << tomorrow.addDays(1) << tomorrow << QStringList{};
    QTest::newRow("no currency") << "MROT" << first << tomorrow << QStringList{};
}

void TestRateRequest::codeSpans() {
    QFETCH(QString, table);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, spans);
    QStringList got;
    for (const RateRequest::CodeSpan& s : RateRequest::codeSpans(table, from, to))
        got << s.code + " " + s.from.toString("dd.MM.yyyy") + "-" + s.to.toString("dd.MM.yyyy");
    QCOMPARE(got, spans);
}

void TestRateRequest::assembledRequests_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date1");
    QTest::addColumn<QString>("date2");
    QTest::addColumn<QStringList>("queries");
    QTest::newRow("dollar") << "R01235"
                            << "01.03.01"
                            << "03.03.01" << QStringList{"date_req1=01.03.2001&date_req2=03.03.2001&VAL_NM_RQ=R01235"};
    QTest::newRow("rouble after its change")
        << "R01090"
        << "01.01.24"
        << "31.01.24" << QStringList{"date_req1=01.01.2024&date_req2=31.01.2024&VAL_NM_RQ=R01090B"};
    QTest::newRow("rouble before its change")
        << "R01090"
        << "01.06.16"
        << "30.06.16" << QStringList{"date_req1=01.06.2016&date_req2=30.06.2016&VAL_NM_RQ=R01090"};
    QTest::newRow("rouble across its change")
        << "R01090"
        << "20.06.16"
        << "10.07.16"
        << QStringList{"date_req1=20.06.2016&date_req2=30.06.2016&VAL_NM_RQ=R01090",
                       "date_req1=01.07.2016&date_req2=10.07.2016&VAL_NM_RQ=R01090B"};
    QTest::newRow("lira across its change")
        << "R01700"
        << "30.12.04"
        << "11.01.05"
        << QStringList{"date_req1=30.12.2004&date_req2=31.12.2004&VAL_NM_RQ=R01700",
                       "date_req1=01.01.2005&date_req2=11.01.2005&VAL_NM_RQ=R01700J"};
    QTest::newRow("backwards range sent as typed")
        << "R01090"
        << "31.01.24"
        << "01.01.24" << QStringList{"date_req1=31.01.2024&date_req2=01.01.2024&VAL_NM_RQ=R01090"};
}

void TestRateRequest::assembledRequests() {
    QFETCH(QString, code);
    QFETCH(QString, date1);
    QFETCH(QString, date2);
    QFETCH(QStringList, queries);
    DownloadRequest limits;
    limits.connectTimeoutMs = 1234;
    const RateRequest::Assembled assembled = RateRequest::assemble(limits, code, QStringLiteral("http://127.0.0.1:9"),
                                                                   date1, date2, RegionalSettings::russian(), 2026);
    QVERIFY(assembled.ok());
    QStringList got;
    for (const DownloadRequest& r : assembled.requests) {
        QCOMPARE(r.connectTimeoutMs, 1234);
        got << r.url.mid(QStringLiteral("http://127.0.0.1:9/scripts/XML_dynamic.asp?").size());
    }
    QCOMPARE(got, queries);
}

QTEST_GUILESS_MAIN(TestRateRequest)
#include "tst_raterequest.moc"
