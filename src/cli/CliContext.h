#pragma once

#include "common/RegionalSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;
class HttpClient;

// What every command of tarvel-cli is given.
struct CliContext {
    QString databasePath; // --db, or the database the window works on
    RegionalSettings regional;
    QStringList args; // the command's own arguments
};

// Output helpers: UTF-8 text to stdout or stderr.
void writeOut(const QString& text);
void writeErr(const QString& text);
// Sends what was written to stdout on at once, for a reader that follows the output line by line.
void flushOut();

enum class DatabaseUse { Read, Write };
// Opens the database of the context, for reading only when the file cannot be changed; a command that writes
// is refused on such a file with Database::readOnlyNotice(). On failure writes the message and returns false.
bool openDatabase(const CliContext& context, Database& db, DatabaseUse use = DatabaseUse::Read);
// What the download and the update begin with: the database to write to and a client with the user's
// connection settings. On failure writes the message and returns false.
bool openForTransfer(const CliContext& context, Database& db, HttpClient& client);

// The scheme and host of the central bank's services: --service, else TARVEL_SERVICE, else the bank's own. On a
// bad address writes the message and gives nothing.
std::optional<QString> serviceBaseOrComplain(const QString& given, bool serviceGiven);

int runInitDb(const CliContext& context);
int runDump(const CliContext& context);
int runImport(const CliContext& context);
int runDownload(const CliContext& context);
int runUpdate(const CliContext& context);
int runRate(const CliContext& context);
int runConvert(const CliContext& context);
int runInterest(const CliContext& context);
int runInflation(const CliContext& context);
