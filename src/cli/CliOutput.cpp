#include "CliContext.h"

#include "common/AppError.h"
#include "common/Settings.h"
#include "net/ConnectionSettings.h"
#include "net/HttpClient.h"
#include "net/RateRequest.h"
#include "shell/AppPaths.h"
#include "store/Database.h"

#include <QFileInfo>

#include <cstdio>

void writeOut(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
}

void flushOut() {
    std::fflush(stdout);
}

void writeErr(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
}

bool openDatabase(const CliContext& context, Database& db, DatabaseUse use) {
    // A missing file is left to the open, which names it.
    const QString& path = context.databasePath;
    const bool readOnly = QFileInfo(path).isFile() && !AppPaths::isWritableDatabase(path);
    if (readOnly && use == DatabaseUse::Write) {
        writeErr(Database::readOnlyNotice() + QLatin1Char('\n'));
        return false;
    }
    try {
        db.open(path, readOnly ? Database::Access::ReadOnly : Database::Access::ReadWrite);
        return true;
    } catch (const AppError& e) {
        writeErr(e.text() + QLatin1Char('\n'));
        return false;
    }
}

bool openForTransfer(const CliContext& context, Database& db, HttpClient& client) {
    if (!openDatabase(context, db, DatabaseUse::Write))
        return false;
    try {
        client.setConnectionSettings(storedConnectionSettings(Settings()));
        return true;
    } catch (const AppError& e) {
        writeErr(e.text() + QLatin1Char('\n'));
        return false;
    }
}

std::optional<QString> serviceBaseOrComplain(const QString& given, bool serviceGiven) {
    // An empty address given is a mistake, not a wish for the default one.
    const auto base = serviceGiven && given.trimmed().isEmpty() ? std::nullopt : RateRequest::serviceBase(given);
    if (!base) {
        const QString text = serviceGiven ? given : qEnvironmentVariable(RateRequest::kServiceVariable);
        writeErr(QStringLiteral("Неверный адрес службы «%1»: нужен адрес http или https.\n").arg(text));
    }
    return base;
}
