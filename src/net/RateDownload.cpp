#include "RateDownload.h"

#include "Plausibility.h"
#include "RateResponse.h"
#include "common/AppError.h"
#include "common/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString connectionFailedMessage() {
    return QStringLiteral("Cоединение с интернет не установлено.");
}

QString connectionFailedMessage(const QString& cause) {
    return connectionFailedMessage() + QStringLiteral("\nПричина: ") + cause + QLatin1Char('.');
}

QString transferFailureCause(const DownloadResult& result) {
    using S = DownloadResult::Status;
    if (result.proxyAuthDenied)
        return QStringLiteral("прокси отказал в доступе (%1)").arg(result.proxyAuthDenied);
    if (result.proxyRefused)
        return result.proxyStatus > 0 ? QStringLiteral("прокси отказал в соединении (%1)").arg(result.proxyStatus)
                                      : QStringLiteral("прокси отказал в соединении");
    switch (result.status) {
    case S::Success:
        break;
    case S::HttpError:
        return QStringLiteral("сервер ответил %1").arg(result.httpStatus);
    case S::ConnectionFailed:
        return QStringLiteral("нет соединения");
    case S::Timeout:
        return QStringLiteral("истекло время ожидания");
    case S::Stalled:
        return QStringLiteral("сервер не отвечает");
    case S::TooLarge:
        return QStringLiteral("ответ слишком велик");
    case S::TooManyRedirects:
        return QStringLiteral("слишком много перенаправлений");
    case S::Cancelled:
        return QStringLiteral("отменено");
    case S::Truncated:
        return QStringLiteral("ответ сервера оборван");
    case S::NoLibrary:
        return QStringLiteral("не загружается библиотека libcurl, через которую программа работает с интернетом "
                              "(%1); установите её (в Debian — пакет libcurl4)")
            .arg(result.errorString);
    }
    return QString();
}

QString noRatesCause() {
    return QStringLiteral("ответ не содержит данных о курсах");
}

QString tempXmlPath() {
    return QDir::current().absoluteFilePath(QStringLiteral("temp.xml"));
}

void saveResponse(const QByteArray& body, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || file.write("\n", 1) != 1 ||
        !file.commit())
        throw AppError(QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, file.errorString()));
}

QString cachedTempXmlPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/temp.xml");
}

RateDownloadResult processRateResponse(const QByteArray& body, TableObject& table, Prompts& prompts,
                                       const QString& tempPath, AskedDays asked) {
    RateDownloadResult result;
    // The copy of the answer is for the user to look at; a folder that takes no file must not stop the download.
    const QString cached = cachedTempXmlPath();
    for (const QString& path : {tempPath, cached}) {
        if (path.isEmpty())
            continue;
        try {
            if (path == cached)
                QDir().mkpath(QFileInfo(path).absolutePath());
            saveResponse(body, path);
            result.savedAt = path;
            break;
        } catch (const AppError&) {
            // Tried next in the user's cache folder; without any copy the answer is read as received.
        }
    }
    if (result.savedAt.isEmpty())
        result.loaded = loadDownloadedAnswer(table, prompts, body + '\n', asked);
    else
        result.loaded = LoadDownloadedRates(table, prompts, result.savedAt, asked);
    if (!result.loaded.rateData)
        result.outcome = RateDownloadOutcome::NotRateData;
    else if (!result.loaded.refusal.isEmpty())
        result.outcome = RateDownloadOutcome::Refused;
    else
        result.outcome = RateDownloadOutcome::Processed;
    return result;
}

RateDownloadResult processRateResponses(const QList<QByteArray>& bodies, TableObject& table, Prompts& prompts,
                                        const QString& tempPath, AskedDays asked) {
    RateDownloadResult total;
    total.outcome = RateDownloadOutcome::Processed;
    total.loaded.rateData = true;
    if (bodies.size() > 1) {
        // Checked together first: a later answer's refusal must not leave the earlier ones stored.
        QList<DownloadedRate> all;
        int outside = 0;
        for (const QByteArray& body : bodies)
            all.append(WithinAskedDays(parseRateResponse(body).records, asked, outside));
        table.open();
        if (const auto refusal = Plausibility::checkCurrencyRates(table, all)) {
            prompts.message(RefusedAnswerMessage(*refusal));
            total.outcome = RateDownloadOutcome::Refused;
            total.loaded.refusal = *refusal;
            return total;
        }
    }
    for (const QByteArray& body : bodies) {
        const RateDownloadResult one = processRateResponse(body, table, prompts, tempPath, asked);
        total.loaded.added += one.loaded.added;
        total.loaded.skipped += one.loaded.skipped;
        total.loaded.outside += one.loaded.outside;
        if (total.loaded.refusal.isEmpty())
            total.loaded.refusal = one.loaded.refusal;
        total.loaded.rateData = total.loaded.rateData && one.loaded.rateData;
        if (one.outcome != RateDownloadOutcome::Processed)
            total.outcome = one.outcome;
        total.savedAt = one.savedAt;
    }
    return total;
}

RateDownloadResult downloadRates(const HttpClient& client, const QList<DownloadRequest>& requests, TableObject& table,
                                 Prompts& prompts, const QString& tempPath, AskedDays asked) {
    QList<QByteArray> answers;
    DownloadResult transfer;
    for (const DownloadRequest& request : requests) {
        transfer = client.get(request);
        if (!transfer.ok()) {
            prompts.message(connectionFailedMessage(transferFailureCause(transfer)));
            RateDownloadResult failed;
            failed.transfer = std::move(transfer);
            return failed;
        }
        answers.append(transfer.data);
    }
    RateDownloadResult result = processRateResponses(answers, table, prompts, tempPath, asked);
    result.transfer = std::move(transfer);
    return result;
}
