#pragma once

#include "HttpClient.h"
#include "LoadDownloadedRates.h"

#include <QString>

class Prompts;
class TableObject;

// The message of every failure of the request phase (its first letter is a Latin C, as the program has it).
QString connectionFailedMessage();
// The same message with the cause on a second line: «Причина: сервер ответил 500.»
QString connectionFailedMessage(const QString& cause);
// Why a transfer failed, as the update's summary and the message's second line say it: «сервер ответил 500»,
// «прокси отказал в доступе (407)», «нет соединения».
QString transferFailureCause(const DownloadResult& result);
// The failure of an answer that holds no rates.
QString noRatesCause();

// temp.xml in the working directory: the last answer of the service.
QString tempXmlPath();
// temp.xml in the user's cache folder, where the answer goes when the working directory takes no file.
QString cachedTempXmlPath();
// Replaces the file with the answer followed by one line break.
void saveResponse(const QByteArray& body, const QString& path);

enum class RateDownloadOutcome { Processed, ConnectionFailed, NotRateData, Refused };

struct RateDownloadResult {
    RateDownloadOutcome outcome = RateDownloadOutcome::ConnectionFailed;
    LoadedRates loaded;
    DownloadResult transfer;
    QString savedAt; // where the answer was saved: the given temp.xml, the one in the cache folder, or nowhere
};

// The processing phase: saves the answer (in the cache folder when the given path takes no file) and appends
// the missing dates within the asked days to the table.
RateDownloadResult processRateResponse(const QByteArray& body, TableObject& table, Prompts& prompts,
                                       const QString& tempPath, AskedDays asked = {});

// The processing phase of several answers of one download (a range across a change of the currency's code), in
// their order; the saved answer is the last. The result adds up their counts; it is Processed when every answer
// was rate data. An implausible rate in any of them refuses them all.
RateDownloadResult processRateResponses(const QList<QByteArray>& bodies, TableObject& table, Prompts& prompts,
                                        const QString& tempPath, AskedDays asked = {});

// The whole download without windows, on the calling thread: the transfers (a failure shows the connection
// message and leaves the table and the saved answer alone: nothing is stored before every answer is in), then
// the processing phase.
RateDownloadResult downloadRates(const HttpClient& client, const QList<DownloadRequest>& requests, TableObject& table,
                                 Prompts& prompts, const QString& tempPath, AskedDays asked = {});
inline RateDownloadResult downloadRates(const HttpClient& client, const DownloadRequest& request, TableObject& table,
                                        Prompts& prompts, const QString& tempPath, AskedDays asked = {}) {
    return downloadRates(client, QList<DownloadRequest>{request}, table, prompts, tempPath, asked);
}
