#pragma once

#include "TestHttpServer.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

// The central bank's two services as the update meets them, on a TestHttpServer: the dynamic rates
// (XML_dynamic.asp, one-line windows-1251 answers of the records in the range asked) and the DailyInfo SOAP
// service's KeyRateXML. Set up before the first request; the server's thread only reads it.
class FakeRateService {
public:
    struct Rate {
        int nominal = 1;
        QByteArray value; // as the service writes it: "28,6100"
    };
    struct KeyRateDay {
        QDate date;
        QByteArray rate; // "21.00"
    };

    FakeRateService();
    ~FakeRateService();

    TestHttpServer& server() { return *m_server; }
    QString base() const { return m_server->base(); }

    void addRate(const QString& code, QDate date, int nominal, const QByteArray& value);
    // A rate on every working day from..to, growing by a ten-thousandth a day from `first` ten-thousandths.
    void fillWorkingDays(const QString& code, QDate from, QDate to, int nominal, qint64 first);
    // The days of the key rate in the order the answer lists them.
    void addKeyRate(QDate date, const QByteArray& rate);
    // The requests for this code answer 500.
    void failCode(const QString& code) { m_failing.insert(code); }
    // The requests for this code get the headers and part of a body, then nothing.
    void stallCode(const QString& code) { m_stalling.insert(code); }
    // The answers list every record they have, whatever the range asked: a careless or forged service.
    void ignoreRange() { m_ignoreRange = true; }
    // The requests for this code get their answer one byte every `ms`.
    void dripCode(const QString& code, int ms) { m_dripping[code] = ms; }
    // The key rate's answer is this text instead.
    void setKeyRateAnswer(const QByteArray& answer) { m_keyRateAnswer = answer; }
    // Every answer starts `latencyMs` after its request and its body goes out at `bytesPerSecond`: a server with
    // a known pace instead of the instant loopback one.
    void setPace(int latencyMs, qint64 bytesPerSecond) { m_latencyMs = latencyMs, m_bytesPerSecond = bytesPerSecond; }

    // The currency requests as "CODE dd.mm.yyyy-dd.mm.yyyy", and the key rate's as "KeyRate yyyy-mm-dd-yyyy-mm-dd".
    QStringList requested() const;

private:
    TestReply answer(const TestRequest& request) const;
    TestReply reply(const TestRequest& request) const;
    TestReply rates(const TestRequest& request) const;
    TestReply keyRate(const TestRequest& request) const;

    std::unique_ptr<TestHttpServer> m_server;
    QMap<QString, QMap<QDate, Rate>> m_rates;
    QList<KeyRateDay> m_keyRate;
    QSet<QString> m_failing;
    QSet<QString> m_stalling;
    QMap<QString, int> m_dripping;
    bool m_ignoreRange = false;
    QByteArray m_keyRateAnswer;
    int m_latencyMs = 0;
    qint64 m_bytesPerSecond = 0;
};
