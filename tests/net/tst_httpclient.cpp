/*
 * Exercises HttpClient against a local TestHttpServer, which records every request it receives and
 * answers with a scripted TestReply: either one fixed reply given to serve(), or a handler that
 * builds a reply for each request. Each test builds a DownloadRequest, usually through fast() so
 * that the connect and stall limits stay short, and calls get(). It then checks the DownloadResult
 * status, data and error text, and also what the server saw. Proxy or SOCKS settings are applied
 * with setConnectionSettings before the first get. Statuses are compared through statusName, so a
 * failed comparison prints a name rather than a number.
 */
#include "HostProgram.h"
#include "ProxyDaemon.h"
#include "TestHttpServer.h"
#include "net/CurlApi.h"
#include "net/HttpClient.h"
#include "net/RateDownload.h"

#include <QTcpServer>
#include <QtTest>

// Registers TestReply with the meta-type system, which QTest::addColumn and QFETCH need in order
// to carry it as a data column in failures_data.
Q_DECLARE_METATYPE(TestReply)

class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    void sendsTheClientHeaders();
    void followsUpToFiveRedirects();
    void postFollowsRedirectsAsPost_data();
    void postFollowsRedirectsAsPost();
    void keepsCookies();
    void failures_data();
    void failures();
    void proxyCredentialsOnlyWhenAsked();
    void connectLimitCoversSocksNegotiation();
    void ignoresProxiesOfTheEnvironment();
    void refusesAnUntrustedCertificate();
    void withoutLibcurl_data();
    void withoutLibcurl();
};

namespace {
using Status = DownloadResult::Status;

// Maps a status to its enumerator name by position. The array must therefore list the names in the
// order DownloadResult::Status declares them. Comparing these strings makes QCOMPARE report a
// readable mismatch.
QString statusName(Status s) {
    static const char* const names[] = {"Success",          "ConnectionFailed", "Timeout",   "Stalled",   "TooLarge",
                                        "TooManyRedirects", "HttpError",        "Cancelled", "Truncated", "NoLibrary"};
    return QLatin1String(names[int(s)]);
}

// Builds a request allowing 2000 ms to connect and 700 ms without progress, so that failure cases
// end within a second or two. The drip and slow rows in failures_data are measured against the 700
// ms stall window.
DownloadRequest fast(const QString& url) {
    DownloadRequest r;
    r.url = url;
    r.connectTimeoutMs = 2000;
    r.stallTimeoutMs = 700;
    return r;
}

// Finds a loopback port that nothing listens on. Listening on port 0 lets the system pick a free
// port, and the probe stops listening when it is destroyed on return, so a later connection to
// that port is refused.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}
} // namespace

// Checks the request line, the fixed Accept and User-Agent values, and that no Authorization
// header is added when no credentials are configured.
void TestHttpClient::sendsTheClientHeaders() {
    TestHttpServer server;
    server.serve(TestReply::ok("<ValCurs/>"));
    HttpClient client;
    // The query string must reach the server byte for byte, as the target comparison below shows.
    const DownloadResult r = client.get(fast(server.base() + "/scripts/XML_dynamic.asp?date_req1=02.03.2001"));
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QCOMPARE(r.data, QByteArray("<ValCurs/>"));
    QCOMPARE(r.httpStatus, 200);
    const TestRequest req = server.requests().value(0);
    QCOMPARE(req.method, QByteArray("GET"));
    QCOMPARE(req.target, QByteArray("/scripts/XML_dynamic.asp?date_req1=02.03.2001"));
    QCOMPARE(req.header("Accept"), QByteArray("text/html, */*"));
    QCOMPARE(req.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QVERIFY(!req.hasHeader("Authorization"));
}

// Five redirects are followed and a sixth is refused, which pins the limit at exactly five hops.
void TestHttpClient::followsUpToFiveRedirects() {
    TestHttpServer server([](const TestRequest& req) {
        // /hop/N redirects to /hop/N-1; /hop/0 answers. Absolute and relative locations alternate.
        const int n = req.target.mid(5).toInt();
        if (n == 0)
            return TestReply::ok("arrived");
        const QByteArray next = "/hop/" + QByteArray::number(n - 1);
        return TestReply::redirect(n % 2 ? next : "http://127.0.0.1:" + req.header("Host").split(':').value(1) + next,
                                   n % 2 ? 302 : 301);
    });
    HttpClient client;
    const DownloadResult five = client.get(fast(server.base() + "/hop/5"));
    QVERIFY2(five.ok(), qPrintable(five.errorString));
    QCOMPARE(five.data, QByteArray("arrived"));
    // Five redirects plus the final answer: /hop/5 down to /hop/0 make six requests.
    QCOMPARE(server.requestCount(), 6);

    // /hop/6 needs six redirects, one more than allowed. The result then carries no body at all,
    // not the last redirect's body.
    const DownloadResult six = client.get(fast(server.base() + "/hop/6"));
    QCOMPARE(statusName(six.status), statusName(Status::TooManyRedirects));
    QVERIFY(six.data.isEmpty());
}

// 301 and 302 are codes that HTTP clients often turn into a GET, while 307 keeps the method by
// definition. The client must keep POST for all three.
void TestHttpClient::postFollowsRedirectsAsPost_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("301") << 301;
    QTest::newRow("302") << 302;
    QTest::newRow("307") << 307;
}

void TestHttpClient::postFollowsRedirectsAsPost() {
    // A SOAP service moved elsewhere must still get the call, not a GET without it.
    QFETCH(int, status);
    // The handler echoes the method and body it received at /new, so the reply itself shows
    // whether the second request was still a POST carrying the envelope.
    TestHttpServer server([status](const TestRequest& req) {
        if (req.target == "/old")
            return TestReply::redirect("/new", status);
        return TestReply::ok(req.method + ' ' + req.body);
    });
    HttpClient client;
    DownloadRequest r = fast(server.base() + "/old");
    r.postBody = "<soap:Envelope>call</soap:Envelope>";
    // A custom header is added as well; the last check shows that it is repeated on the redirected
    // request.
    r.headers = {"SOAPAction: \"http://web.cbr.ru/KeyRateXML\""};
    const DownloadResult result = client.get(r);
    QVERIFY2(result.ok(), qPrintable(result.errorString));
    QCOMPARE(result.data, QByteArray("POST <soap:Envelope>call</soap:Envelope>"));
    const QList<TestRequest> requests = server.requests();
    // Exactly two requests: the POST to /old and the POST re-sent to /new.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].target, QByteArray("/new"));
    QCOMPARE(requests[1].method, QByteArray("POST"));
    QCOMPARE(requests[1].body, r.postBody);
    QCOMPARE(requests[1].header("SOAPAction"), QByteArray("\"http://web.cbr.ru/KeyRateXML\""));
}

// Cookies are kept per client. A cookie set on a redirect reaches the redirected request and later
// requests of the same client, but a separate HttpClient starts with none.
void TestHttpClient::keepsCookies() {
    TestHttpServer server([](const TestRequest& req) {
        if (req.target == "/protect") {
            TestReply r = TestReply::redirect("/rates");
            r.headers.append(header("Set-Cookie", "guard=ok42; Path=/"));
            return r;
        }
        // The reply body is the Cookie header received, or empty when none was sent. This lets
        // each get below read back what the client sent.
        return TestReply::ok(req.header("Cookie"));
    });
    HttpClient client;
    // The Set-Cookie header arrives with the redirect, so the follow-up to /rates already carries
    // it. Only name=value is sent back; Path is not echoed.
    QCOMPARE(client.get(fast(server.base() + "/protect")).data, QByteArray("guard=ok42"));
    // The next request of the same client carries it too.
    QCOMPARE(client.get(fast(server.base() + "/rates")).data, QByteArray("guard=ok42"));
    HttpClient fresh;
    QCOMPARE(fresh.get(fast(server.base() + "/rates")).data, QByteArray());
}

// Pairs a scripted server behaviour with the status the client must report for it.
void TestHttpClient::failures_data() {
    QTest::addColumn<TestReply>("reply");
    QTest::addColumn<int>("status");

    // 32 MiB is 33554432 bytes. The rows at exactly this size and one byte above show that a body
    // of exactly this size is accepted and one byte more is not.
    constexpr qint64 limit = 32 * 1024 * 1024;
    TestReply error500 = TestReply::ok("<html>Server error</html>", "text/html");
    error500.status = 500;
    TestReply notFound = TestReply::ok("missing", "text/html");
    notFound.status = 404;
    TestReply redirectNowhere;
    // A 302 with no Location header is reported as an HTTP error rather than followed.
    redirectNowhere.status = 302; // no Location
    TestReply closes = TestReply::ok("<ValCurs><Record Date=\"02.03.2001\">");
    closes.mode = TestReply::Mode::CloseMidBody;
    TestReply stalls = TestReply::ok("<ValCurs><Record Date=\"02.03.2001\">");
    stalls.mode = TestReply::Mode::StallAfterBody;
    TestReply silent;
    silent.mode = TestReply::Mode::Silent;
    // Fewer than 100 bytes within the stall limit of 700 ms, though never quite silent.
    TestReply drips = TestReply::ok(QByteArray(200, 'x'));
    // At one byte per 100 ms, a 700 ms window sees about 7 bytes. That is below the 100 the
    // comment above names, so the transfer counts as stalled even though data keeps arriving.
    drips.dripMs = 100;
    TestReply slowButSteady = TestReply::ok(QByteArray(3000, 'x'));
    // At 2000 bytes per second, 3000 bytes take about 1.5 s, longer than the 700 ms window. Each
    // window still brings about 1400 bytes, so the download must succeed.
    slowButSteady.bytesPerSecond = 2000;
    TestReply exactly = TestReply::ok(QByteArray(limit, 'x'));
    TestReply announcedTooLarge = TestReply::ok(QByteArray(limit + 1, 'x'));
    // Same oversized body with Content-Length turned off. The limit must then be applied to the
    // bytes as they arrive, not to an announced length.
    TestReply tooLargeWithoutLength = announcedTooLarge;
    tooLargeWithoutLength.contentLength = false;

    QTest::newRow("status 500") << error500 << int(Status::HttpError);
    QTest::newRow("status 404") << notFound << int(Status::HttpError);
    QTest::newRow("redirect without a location") << redirectNowhere << int(Status::HttpError);
    QTest::newRow("closed in the middle of the body") << closes << int(Status::Truncated);
    QTest::newRow("no more data after part of the body") << stalls << int(Status::Stalled);
    QTest::newRow("no answer at all") << silent << int(Status::Stalled);
    QTest::newRow("a byte every 100 ms") << drips << int(Status::Stalled);
    QTest::newRow("slow but steady") << slowButSteady << int(Status::Success);
    QTest::newRow("32 MiB exactly") << exactly << int(Status::Success);
    QTest::newRow("over 32 MiB, announced") << announcedTooLarge << int(Status::TooLarge);
    QTest::newRow("over 32 MiB, not announced") << tooLargeWithoutLength << int(Status::TooLarge);
}

void TestHttpClient::failures() {
    QFETCH(TestReply, reply);
    QFETCH(int, status);
    TestHttpServer server;
    server.serve(reply);
    HttpClient client;
    DownloadRequest request = fast(server.base() + "/scripts/XML_dynamic.asp");
    const DownloadResult r = client.get(request);
    // Names are compared so that a mismatch prints the actual status together with the client's
    // error text.
    QVERIFY2(statusName(r.status) == statusName(Status(status)),
             qPrintable(statusName(r.status) + ": " + r.errorString));
    // On success the whole body must be delivered. On any failure no partial data may be returned,
    // even when part of the body had already arrived.
    if (r.ok())
        QCOMPARE(r.data.size(), reply.body.size());
    else
        QVERIFY(r.data.isEmpty());
}

void TestHttpClient::proxyCredentialsOnlyWhenAsked() {
    // The test server plays the HTTP proxy: it asks for credentials when a request comes without them.
    TestHttpServer proxy([](const TestRequest& req) {
        if (!req.hasHeader("Proxy-Authorization")) {
            TestReply r = TestReply::ok("who are you", "text/html");
            r.status = 407;
            r.headers.append(header("Proxy-Authenticate", "Basic realm=\"test\""));
            return r;
        }
        return TestReply::ok("through the proxy");
    });
    HttpClient client;
    ConnectionSettings c;
    // The user name starts with a space and the password holds a colon. Basic credentials join
    // them as " bob:p:4ss" before Base64, and the last check shows both are sent exactly as given.
    c.proxy = {QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral(" bob"), QStringLiteral("p:4ss")};
    client.setConnectionSettings(c);
    // The host name is never resolved by the client. With an HTTP proxy set, the absolute URL is
    // sent to the proxy, as the first request's target shows.
    const DownloadResult r = client.get(fast("http://rates.example/scripts/XML_dynamic.asp?x=1"));
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QCOMPARE(r.data, QByteArray("through the proxy"));
    const QList<TestRequest> seen = proxy.requests();
    // Two requests: the first, without credentials, gets 407, and only then does the client retry
    // with Proxy-Authorization.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].target, QByteArray("http://rates.example/scripts/XML_dynamic.asp?x=1"));
    QVERIFY(!seen[0].hasHeader("Proxy-Authorization"));
    QCOMPARE(seen[1].header("Proxy-Authorization"), "Basic " + QByteArray(" bob:p:4ss").toBase64());
}

void TestHttpClient::connectLimitCoversSocksNegotiation() {
    // A SOCKS server that takes the connection and never answers the greeting.
    TestHttpServer silent;
    HttpClient client;
    ConnectionSettings c;
    c.socks.version = SocksVersion::Socks5;
    c.socks.host = QStringLiteral("127.0.0.1");
    c.socks.port = silent.port();
    client.setConnectionSettings(c);
    // Port 1 is only the nominal target; the client never gets past the SOCKS greeting to reach
    // it.
    DownloadRequest request = fast("http://127.0.0.1:1/");
    request.connectTimeoutMs = 500;
    // The stall limit is set far above the connect limit, so a Timeout can only come from the 500
    // ms connect limit covering the SOCKS exchange, not from stall detection.
    request.stallTimeoutMs = 60'000;
    const DownloadResult r = client.get(request);
    QCOMPARE(statusName(r.status), statusName(Status::Timeout));
}

// Proxy variables pointing at a closed port are set before the client is built. If the client
// honoured them the request would fail, so a success shows they are ignored.
void TestHttpClient::ignoresProxiesOfTheEnvironment() {
    TestHttpServer server;
    server.serve(TestReply::ok("direct"));
    const QByteArray dead = "http://127.0.0.1:" + QByteArray::number(closedPort());
    qputenv("http_proxy", dead);
    qputenv("HTTP_PROXY", dead);
    qputenv("all_proxy", dead);
    HttpClient client;
    const DownloadResult r = client.get(fast(server.base() + "/"));
    // The variables are cleared before any check, because a failed QVERIFY returns from the
    // function and would otherwise leave them set for later tests.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("all_proxy");
    QVERIFY2(r.ok(), qPrintable(r.errorString));

    // Connecting directly to the closed port shows what going through the dead proxy would have
    // given: ConnectionFailed.
    const DownloadResult refused = client.get(fast(QString::fromLatin1(dead) + "/"));
    QCOMPARE(statusName(refused.status), statusName(Status::ConnectionFailed));
}

void TestHttpClient::refusesAnUntrustedCertificate() {
    // https is spoken, and a certificate that no trusted authority signed is refused.
    if (HostProgram::underWine())
        QSKIP("Wine's Schannel never ends the handshake with a self-signed certificate; Windows itself refuses it");
    // Starts a helper HTTPS server with a self-signed certificate; started() and error() report
    // whether it came up.
    auto server = ProxyDaemon::selfSignedHttps();
    QVERIFY2(server->started(), qPrintable(server->error()));
    HttpClient client;
    const DownloadResult r = client.get(fast(QStringLiteral("https://localhost:%1/").arg(server->port())));
    QCOMPARE(statusName(r.status), statusName(Status::ConnectionFailed));
    // The error text must name the certificate, so that a trust failure can be told apart from an
    // unreachable host.
    QVERIFY2(r.errorString.contains("certificate"), qPrintable(r.errorString));
}

// One name loads nothing at all; the other loads a real library that is not libcurl. Both must end
// in NoLibrary.
void TestHttpClient::withoutLibcurl_data() {
    QTest::addColumn<QString>("library");
    QTest::newRow("no such file") << QStringLiteral("libtarvel-absent.so.4");
    QTest::newRow("another library") << QStringLiteral("libsqlite3.so.0");
}

void TestHttpClient::withoutLibcurl() {
    // The case needs libcurl to be loaded at run time by the name given to the client, which a
    // linked build does not do.
    if (CurlApi::linked())
        QSKIP("this build links libcurl");
    QFETCH(QString, library);
    TestHttpServer server;
    server.serve(TestReply::ok("<ValCurs/>"));
    // The client is given this library name to load in place of the system's libcurl.
    HttpClient client(library);
    const DownloadResult r = client.get(fast(server.base() + "/rates"));
    QVERIFY2(r.status == Status::NoLibrary, qPrintable(statusName(r.status) + ": " + r.errorString));
    QVERIFY(!r.errorString.isEmpty());
    // No request reaches the server, so the failure happens before any connection is made.
    QCOMPARE(server.requestCount(), 0);
    // Again, rather than a client left half started.
    QCOMPARE(client.get(fast(server.base() + "/rates")).status, Status::NoLibrary);
    // transferFailureCause and connectionFailedMessage turn the result into the text shown to the
    // user. It must say that the libcurl library does not load, include the loader's error text
    // and name the libcurl4 package.
    const QString message = connectionFailedMessage(transferFailureCause(r));
    QVERIFY2(message.contains("не загружается библиотека libcurl") && message.contains(r.errorString) &&
                 message.contains("пакет libcurl4"),
             qPrintable(message));

    // The system's library still serves a client of its own in the same process.
    HttpClient system;
    // A default client loads the system library. The failed load by the other client must not
    // affect it.
    const DownloadResult ok = system.get(fast(server.base() + "/rates"));
    QVERIFY2(ok.ok(), qPrintable(ok.errorString));
    QCOMPARE(ok.data, QByteArray("<ValCurs/>"));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
