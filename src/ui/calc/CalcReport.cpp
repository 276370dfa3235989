#include "ui/calc/CalcReport.h"

#include <QMimeData>
#include <QRegularExpression>

namespace CalcExport {

QString grouped(const QString& plain, const RegionalSettings& regional) {
    qsizetype start = 0;
    if (plain.startsWith(QLatin1Char('-')) || plain.startsWith(QLatin1Char('+')))
        start = 1;
    qsizetype end = plain.indexOf(regional.decimalSeparator, start);
    if (end < 0)
        end = plain.size();
    for (qsizetype i = start; i < end; ++i) {
        if (!plain[i].isDigit())
            return plain; // not a plain number: leave it as it is
    }
    QString out = plain.left(start);
    const qsizetype digits = end - start;
    for (qsizetype i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            out += regional.thousandsSeparator;
        out += plain[start + i];
    }
    return out + plain.mid(end);
}

QString displayCell(const CalcReport& report, int column, const QString& cell, const RegionalSettings& regional) {
    if (column < report.numeric.size() && report.numeric[column])
        return grouped(cell, regional);
    return cell;
}

namespace {
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString tableRowHtml(const CalcReport& report, const QStringList& cells, const RegionalSettings& regional, bool bold) {
    QString html = QStringLiteral("<tr>");
    for (int c = 0; c < cells.size(); ++c) {
        const bool number = c < report.numeric.size() && report.numeric[c];
        html += number ? QStringLiteral("<td align=\"right\" style=\"text-align:right\">") : QStringLiteral("<td>");
        const QString text = esc(displayCell(report, c, cells[c], regional));
        html += bold ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
        html += QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr>\n");
}

QString csvCell(const QString& text) {
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))) {
        QString quoted = text;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return text;
}

QString csvLine(const QStringList& cells) {
    QStringList out;
    for (const QString& cell : cells)
        out << csvCell(cell);
    return out.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}
} // namespace

QList<Block> blocks(const CalcReport& report, const RegionalSettings& regional) {
    using Kind = Block::Kind;
    QList<Block> list;
    if (!report.caseText.trimmed().isEmpty())
        list.append({Kind::Case, QStringLiteral("Дело / стороны: ") + report.caseText.trimmed()});
    list.append({Kind::Title, report.title});
    if (!report.basis.isEmpty())
        list.append({Kind::Basis, QStringLiteral("Основание: ") + report.basis});
    for (const auto& [caption, value] : report.inputs)
        list.append({Kind::Input, caption + QStringLiteral(": ") + value});
    if (!report.columns.isEmpty())
        list.append({Kind::Table, QString()});
    for (const QString& warning : report.warnings)
        list.append({Kind::Warning, warning});
    if (!report.sentence.isEmpty())
        list.append({Kind::Sentence, report.sentence});
    if (!report.sources.isEmpty())
        list.append({Kind::Sources, QStringLiteral("Источник данных: ") + report.sources});
    if (report.calculatedOn.isValid())
        list.append({Kind::Date, QStringLiteral("Дата расчёта: ") + regional.formatDate(report.calculatedOn)});
    if (!report.author.trimmed().isEmpty())
        list.append({Kind::Signature, QStringLiteral("Расчёт составил: ____________________ / ") +
                                          report.author.trimmed() + QStringLiteral(" /")});
    return list;
}

namespace {
// The page in points, as the printed document has it: A4, margins of 20 mm, a serif body of 11 pt and a table
// of 10 pt across the width whose header row a browser repeats on each page.
const char* const kStyle = "@page { size: A4 portrait; margin: 20mm; }\n"
                           "body { font-family: 'Times New Roman', 'Liberation Serif', 'DejaVu Serif', serif; "
                           "font-size: 11pt; }\n"
                           "h2 { font-size: 14pt; }\n"
                           "table { width: 100%; border-collapse: collapse; font-size: 10pt; }\n"
                           "thead { display: table-header-group; }\n"
                           "tr { page-break-inside: avoid; }\n"
                           "th { background: #e8e8e8; }\n"
                           "p.note { font-style: italic; }\n"
                           "p.sign { margin-top: 24pt; }\n";

QString tableHtml(const CalcReport& report, const RegionalSettings& regional) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\" "
                                  "style=\"border-collapse:collapse\">\n<thead><tr>");
    for (const QString& column : report.columns)
        html += QStringLiteral("<th>") + esc(column) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    qsizetype note = 0;
    auto notesBefore = [&](qsizetype row) {
        for (; note < report.rowNotes.size() && report.rowNotes[note].first <= row; ++note)
            html += QStringLiteral("<tr><td colspan=\"%1\"><i>").arg(report.columns.size()) +
                    esc(report.rowNotes[note].second) + QStringLiteral("</i></td></tr>\n");
    };
    for (qsizetype r = 0; r < report.rows.size(); ++r) {
        notesBefore(r);
        html += tableRowHtml(report, report.rows[r], regional, false);
    }
    notesBefore(report.rows.size());
    if (!report.total.isEmpty())
        html += tableRowHtml(report, report.total, regional, true);
    return html + QStringLiteral("</tbody>\n</table>\n");
}
} // namespace

QString toHtml(const CalcReport& report, const RegionalSettings& regional) {
    using Kind = Block::Kind;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + esc(report.title) +
                   QStringLiteral("</title>\n<style>\n") + QLatin1String(kStyle) +
                   QStringLiteral("</style></head>\n<body>\n");
    bool inInputs = false;
    for (const Block& block : blocks(report, regional)) {
        if (inInputs && block.kind != Kind::Input) {
            html += QStringLiteral("</p>\n");
            inInputs = false;
        }
        switch (block.kind) {
        case Kind::Title:
            html += QStringLiteral("<h2>") + esc(block.text) + QStringLiteral("</h2>\n");
            break;
        case Kind::Input:
            html += inInputs ? QStringLiteral("<br>\n") : QStringLiteral("<p>");
            html += esc(block.text);
            inInputs = true;
            break;
        case Kind::Table:
            html += tableHtml(report, regional);
            break;
        case Kind::Warning:
            html += QStringLiteral("<p class=\"note\"><i>") + esc(block.text) + QStringLiteral("</i></p>\n");
            break;
        case Kind::Sentence:
            html += QStringLiteral("<p><b>") + esc(block.text) + QStringLiteral("</b></p>\n");
            break;
        case Kind::Signature:
            html += QStringLiteral("<p class=\"sign\">") + esc(block.text) + QStringLiteral("</p>\n");
            break;
        case Kind::Case:
        case Kind::Basis:
        case Kind::Sources:
        case Kind::Date:
            html += QStringLiteral("<p>") + esc(block.text) + QStringLiteral("</p>\n");
            break;
        }
    }
    if (inInputs)
        html += QStringLiteral("</p>\n");
    return html + QStringLiteral("</body></html>\n");
}

QString proposedFileName(const CalcReport& report, const RegionalSettings& regional, const QString& suffix) {
    QString name = report.fileStem.isEmpty() ? QStringLiteral("Расчёт") : report.fileStem;
    if (report.calculatedOn.isValid())
        name += QStringLiteral(" от ") + regional.formatDate(report.calculatedOn);
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.replace(refused, QStringLiteral("-"));
    return name + QLatin1Char('.') + suffix;
}

QString toTabText(const CalcReport& report, const RegionalSettings& regional) {
    QString text = report.title + QLatin1Char('\n');
    for (const auto& [caption, value] : report.inputs)
        text += caption + QLatin1Char('\t') + value + QLatin1Char('\n');
    if (!report.columns.isEmpty()) {
        text += QLatin1Char('\n') + report.columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
        QList<QStringList> rows = report.rows;
        if (!report.total.isEmpty())
            rows << report.total;
        for (const QStringList& row : rows) {
            QStringList cells;
            for (int c = 0; c < row.size(); ++c)
                cells << displayCell(report, c, row[c], regional);
            text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    for (const QString& warning : report.warnings)
        text += QLatin1Char('\n') + warning + QLatin1Char('\n');
    if (!report.sentence.isEmpty())
        text += QLatin1Char('\n') + report.sentence + QLatin1Char('\n');
    if (report.calculatedOn.isValid())
        text += QStringLiteral("Дата расчёта: ") + regional.formatDate(report.calculatedOn) + QLatin1Char('\n');
    return text;
}

QByteArray toCsv(const CalcReport& report, const RegionalSettings& regional) {
    QString text = csvLine({report.title});
    for (const auto& [caption, value] : report.inputs)
        text += csvLine({caption, value});
    text += QStringLiteral("\r\n") + csvLine(report.columns);
    for (const QStringList& row : report.rows)
        text += csvLine(row);
    if (!report.total.isEmpty())
        text += csvLine(report.total);
    for (const QString& warning : report.warnings)
        text += QStringLiteral("\r\n") + csvLine({warning});
    if (!report.sentence.isEmpty())
        text += QStringLiteral("\r\n") + csvLine({report.sentence});
    if (report.calculatedOn.isValid())
        text += csvLine({QStringLiteral("Дата расчёта"), regional.formatDate(report.calculatedOn)});
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QMimeData* toMimeData(const CalcReport& report, const RegionalSettings& regional) {
    auto* data = new QMimeData;
    data->setHtml(toHtml(report, regional));
    data->setText(toTabText(report, regional));
    return data;
}

} // namespace CalcExport
