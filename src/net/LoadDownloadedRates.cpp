#include "LoadDownloadedRates.h"

#include "Plausibility.h"
#include "RateResponse.h"
#include "SeriesCoverage.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "store/Database.h"
#include "store/TableObject.h"

#include <QFile>

#include <algorithm>

#include <optional>

QString notRateDataMessage() {
    return QStringLiteral("Получен ответ, не содержащий данных о курсах валют.\nДанные не загружены.");
}

QString skippedRecordsMessage(int count) {
    return QStringLiteral("Пропущено записей с неверными данными: %1.").arg(count);
}

QString OutsideRecordsMessage(int count) {
    return QStringLiteral("Пропущено записей вне запрошенного периода: %1.").arg(count);
}

QString RefusedAnswerMessage(const QString& refusal) {
    QString text = refusal;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QStringLiteral(".\nДанные не загружены.");
}

void appendMissingRates(TableObject& table, const QList<DownloadedRate>& rates, int& added) {
    AppendMissingDates(
        table, rates,
        [](TableObject& t, const DownloadedRate& rate) {
            t.setInteger(u"NOMINAL", rate.nominal);
            t.setFloat(u"KURS", rate.rate);
        },
        added);
}

LoadedRates LoadDownloadedRates(TableObject& table, Prompts& prompts, const QString& path, AskedDays asked) {
    if (table.layout() != Layout::Currency)
        throw AppError(QStringLiteral("Таблица «%1» не содержит курсов валют.").arg(table.tableName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, file.errorString()));
    const QByteArray answer = file.readAll();
    file.close();
    return loadDownloadedAnswer(table, prompts, answer, asked);
}

LoadedRates loadDownloadedAnswer(TableObject& table, Prompts& prompts, const QByteArray& answer, AskedDays asked) {
    if (table.layout() != Layout::Currency)
        throw AppError(QStringLiteral("Таблица «%1» не содержит курсов валют.").arg(table.tableName()));
    const RateResponse response = parseRateResponse(answer);

    LoadedRates loaded;
    if (!response.isRateData) {
        prompts.message(notRateDataMessage());
        return loaded;
    }
    loaded.rateData = true;
    loaded.skipped = response.skipped;
    const QList<DownloadedRate> rates = WithinAskedDays(response.records, asked, loaded.outside);
    table.open();
    if (const auto refusal = Plausibility::checkCurrencyRates(table, rates)) {
        loaded.refusal = *refusal;
        prompts.message(RefusedAnswerMessage(*refusal));
        return loaded;
    }
    Database& db = table.database();
    const QString name = table.tableName();
    const auto nothingWritten = [&] { return QStringLiteral("в таблицу «%1» ничего не записано").arg(name); };
    std::optional<Database::Transaction> transaction;
    try {
        transaction.emplace(db);
    } catch (const DatabaseError& e) {
        throw DatabaseError::explained(QStringLiteral("Курсы не сохранены"), nothingWritten(), e);
    }
    {
        try {
            appendMissingRates(table, rates, loaded.added);
        } catch (const DatabaseError& e) {
            // What was stored before the failure stays, when the database still takes it.
            bool kept = loaded.added > 0;
            try {
                transaction->commit();
            } catch (const DatabaseError&) {
                kept = false;
                transaction.reset();
                table.close();
                table.open();
            }
            if (kept)
                throw DatabaseError::explained(
                    QStringLiteral("Курсы сохранены не все"),
                    QStringLiteral("в таблицу «%1» записано курсов: %2, остальные не записаны")
                        .arg(name)
                        .arg(loaded.added),
                    e);
            throw DatabaseError::explained(QStringLiteral("Курсы не сохранены"), nothingWritten(), e);
        } catch (...) {
            transaction->commit();
            throw;
        }
        try {
            transaction->commit();
        } catch (const DatabaseError& e) {
            transaction.reset();
            table.close();
            table.open();
            throw DatabaseError::explained(QStringLiteral("Курсы не сохранены"), nothingWritten(), e);
        }
    }
    // An answer covers no day beyond the asked ones, whatever it names.
    const QDate covered = AnswerLastDay(answer);
    recordCoveredThrough(db, name, asked.to.isValid() ? std::min(covered, asked.to) : covered, Clock().today());
    if (loaded.skipped > 0)
        prompts.message(skippedRecordsMessage(loaded.skipped));
    if (loaded.outside > 0)
        prompts.message(OutsideRecordsMessage(loaded.outside));
    return loaded;
}
