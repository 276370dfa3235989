#pragma once

#include "common/RegionalSettings.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QMimeData;
class QPagedPaintDevice;

// One calculation as a document: what was asked, the table, the total and the words for a filing. Numbers in
// the cells are plain (no digit grouping, the regional decimal separator), as the calculations give them; the
// screen, the clipboard and the page group their digits, the CSV file keeps them plain for spreadsheets.
struct CalcReport {
    QString title;
    QString basis;                         // the act the calculation follows, in words; empty when none
    QList<QPair<QString, QString>> inputs; // caption, value as shown
    QStringList columns;
    QList<bool> numeric; // per column: the cells are numbers
    QList<QStringList> rows;
    QStringList total; // a last row in the shape of the others; empty when the table has none
    // Lines across the table's width in the document (a payment at its date): the row they stand before, and
    // the text; a row index of rows.size() puts the line after the last row.
    QList<QPair<int, QString>> rowNotes;
    QStringList warnings;
    QString sentence;
    QString sources; // where the figures come from and the day through which the database knows them
    QDate calculatedOn;
    QString fileStem; // the start of a proposed file name, without the date
    // Filled by the window from its own fields: printed at the top and as the signature line.
    QString caseText;
    QString author;

    bool isEmpty() const { return title.isEmpty(); }
};

namespace CalcExport {
// The parts of the document in the order every form of it shows them: the page, the print, the HTML file and
// the clipboard differ in how they draw a part, never in what they show.
struct Block {
    enum class Kind { Case, Title, Basis, Input, Table, Warning, Sentence, Sources, Date, Signature };
    Kind kind;
    QString text; // empty for the table
};
QList<Block> blocks(const CalcReport& report, const RegionalSettings& regional);

// A plain number with its whole part grouped by the regional thousands separator.
QString grouped(const QString& plain, const RegionalSettings& regional);
// A cell as the screen shows it: numbers grouped, other text unchanged.
QString displayCell(const CalcReport& report, int column, const QString& cell, const RegionalSettings& regional);

// A whole HTML document: title, inputs, the table with its total, warnings, the sentence, the date.
QString toHtml(const CalcReport& report, const RegionalSettings& regional);
// Tab-separated lines: the inputs, the table, the warnings and the sentence.
QString toTabText(const CalcReport& report, const RegionalSettings& regional);
// UTF-8 with a byte order mark, ";" between cells, numbers plain with the regional decimal separator.
QByteArray toCsv(const CalcReport& report, const RegionalSettings& regional);
// The HTML and the tab text together, for the clipboard.
QMimeData* toMimeData(const CalcReport& report, const RegionalSettings& regional);
// A file name for the report: its stem, "от" and the date of the calculation, without characters a file
// system refuses («Проценты ст. 395 ГК РФ от 13.12.2026.pdf»).
QString proposedFileName(const CalcReport& report, const RegionalSettings& regional, const QString& suffix);
} // namespace CalcExport
