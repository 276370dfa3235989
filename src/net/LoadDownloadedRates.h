#pragma once

#include "DownloadedRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Prompts;
class TableObject;

// The messages of the processing phase.
QString notRateDataMessage();
QString skippedRecordsMessage(int count);
QString OutsideRecordsMessage(int count);
// The message of an answer refused whole; `refusal` as Plausibility gives it.
QString RefusedAnswerMessage(const QString& refusal);

struct LoadedRates {
    bool rateData = false; // false: the answer was no rate data and nothing was stored
    int added = 0;
    int skipped = 0;
    int outside = 0; // dated outside the asked days, left out
    QString refusal; // why the answer was refused whole; nothing of it was stored
};

struct DownloadedRate;
// Appends to the open table the rates of dates it lacks (UPD Internet, NOMINAL, KURS, no DT), within the
// caller's transaction; `added` counts them, also when a database failure is thrown.
void appendMissingRates(TableObject& table, const QList<DownloadedRate>& rates, int& added);

// Reads the saved answer and appends to the table the dates it lacks (UPD Internet, NOMINAL, KURS, no DT), in
// one transaction; a date the table holds is never changed, and a date the answer repeats is stored once, as
// it first occurs. Records dated outside `asked` are left out; an answer with an implausible rate is refused
// whole. Tells the user through prompts when the answer is no rate data, was refused or records were left out.
// A database failure is thrown; what was stored before it stays.
LoadedRates LoadDownloadedRates(TableObject& table, Prompts& prompts, const QString& path, AskedDays asked = {});
// The same for an answer held in memory.
LoadedRates loadDownloadedAnswer(TableObject& table, Prompts& prompts, const QByteArray& answer, AskedDays asked = {});
