#include "ui/calc/CalcDocument.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace CalcDocument {
namespace {
// Text is measured and drawn at ten units to the point, so that the rounding of a small font's metrics does
// not shift the columns; the painter scales the units to the device.
constexpr double kUnit = 10;
constexpr double kCellPadding = 3;   // points
constexpr double kParagraphGap = 4;  // points
constexpr double kFooterHeight = 16; // points kept free at the foot for the page number

QFont documentFont(double points, bool bold = false, bool italic = false) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(int(points * kUnit));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Height in points of `text` wrapped to `width` points.
double textHeight(const QFont& font, const QString& text, double width, int flags) {
    const QFontMetricsF fm(font);
    const QRectF r = fm.boundingRect(QRectF(0, 0, width * kUnit, 1e9), flags | Qt::TextWordWrap, text);
    return std::max(r.height(), fm.height()) / kUnit;
}

double textWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text) / kUnit;
}

double longestWord(const QFont& font, const QString& text) {
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, textWidth(font, word));
    return widest;
}

class Pager {
public:
    Pager(double width, double height) : m_width(width), m_height(height - kFooterHeight) { m_pages.append(Page()); }

    double width() const { return m_width; }
    double room() const { return m_height - m_y; }
    bool atTop() const { return m_y == 0; }
    void newPage() {
        m_pages.append(Page());
        m_y = 0;
    }
    void paragraph(const QString& text, const QFont& font, double gapAfter = kParagraphGap) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const double h = textHeight(font, text, m_width, flags);
        if (h > room() && !atTop())
            newPage();
        m_pages.last().append({QRectF(0, m_y, m_width, h), text, font, flags});
        m_y += h + gapAfter;
    }
    void space(double points) {
        if (!atTop())
            m_y = std::min(m_height, m_y + points);
    }
    void row(const QList<Item>& cells, double height) {
        for (Item cell : cells) {
            cell.rect.moveTop(m_y);
            cell.rect.setHeight(height);
            m_pages.last().append(cell);
        }
        m_y += height;
    }
    QList<Page> pages() const { return m_pages; }

private:
    double m_width, m_height;
    double m_y = 0;
    QList<Page> m_pages;
};

class TableLayout {
public:
    TableLayout(const CalcReport& report, const RegionalSettings& regional, double width)
        : m_report(report), m_regional(regional), m_plain(documentFont(kTablePoints)),
          m_bold(documentFont(kTablePoints, true)), m_italic(documentFont(kTablePoints, false, true)), m_total(width) {
        columnWidths(width);
    }

    void place(Pager& pager) const {
        const double header = rowHeight(m_report.columns, m_bold);
        pager.space(2);
        // A table starts where its header and a few rows fit, not with a lone row at the foot of a page.
        double opening = header;
        for (qsizetype r = 0; r < std::min<qsizetype>(3, m_report.rows.size()); ++r)
            opening += rowHeight(m_report.rows[r], m_plain);
        if (pager.room() < opening && !pager.atTop())
            pager.newPage();
        pager.row(cells(m_report.columns, m_bold, true, true), header);
        // The rows in order with the notes between them; the total kept with the line above it. A long text that
        // repeats the row above reads «то же», except at the top of a page.
        struct Line {
            QList<Item> cells, full;
            double height = 0, fullHeight = 0;
            bool data = false;
        };
        QList<Line> lines;
        qsizetype note = 0;
        auto notesBefore = [&](qsizetype row) {
            for (; note < m_report.rowNotes.size() && m_report.rowNotes[note].first <= row; ++note) {
                const QString& text = m_report.rowNotes[note].second;
                Item cell{QRectF(0, 0, m_total, 0),
                          text,
                          m_italic,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          true,
                          false};
                const double h =
                    textHeight(m_italic, text, m_total - 2 * kCellPadding, Qt::AlignLeft) + 2 * kCellPadding;
                lines.append({{cell}, {cell}, h, h, false});
            }
        };
        for (qsizetype r = 0; r < m_report.rows.size(); ++r) {
            notesBefore(r);
            const QStringList& row = m_report.rows[r];
            QStringList shortRow = row;
            for (int c = 0; r > 0 && c < row.size(); ++c) {
                if (!numeric(c) && row[c].size() > 20 && c < m_report.rows[r - 1].size() &&
                    row[c] == m_report.rows[r - 1][c])
                    shortRow[c] = QStringLiteral("то же");
            }
            lines.append({cells(shortRow, m_plain, false, false), cells(row, m_plain, false, false),
                          rowHeight(shortRow, m_plain), rowHeight(row, m_plain), true});
        }
        notesBefore(m_report.rows.size());
        const bool total = !m_report.total.isEmpty();
        if (total) {
            const double h = rowHeight(m_report.total, m_bold);
            const QList<Item> row = cells(m_report.total, m_bold, false, false);
            lines.append({row, row, h, h, false});
        }
        bool pageHasData = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool full = lines[i].data && !pageHasData;
            double needed = full ? lines[i].fullHeight : lines[i].height;
            // The line before the total goes over with it, so that the total never stands alone on a page.
            if (total && i == lines.size() - 2)
                needed += lines[i + 1].height;
            if (needed > pager.room()) {
                pager.newPage();
                pager.row(cells(m_report.columns, m_bold, true, true), header);
                pageHasData = false;
            }
            const bool first = lines[i].data && !pageHasData;
            pager.row(first ? lines[i].full : lines[i].cells, first ? lines[i].fullHeight : lines[i].height);
            pageHasData = pageHasData || lines[i].data;
        }
        pager.space(kParagraphGap * 2);
    }

private:
    QStringList firstRow() const { return m_report.rows.isEmpty() ? m_report.total : m_report.rows.first(); }
    QString cellText(int column, const QString& text) const {
        return CalcExport::displayCell(m_report, column, text, m_regional);
    }
    bool numeric(int column) const { return column < m_report.numeric.size() && m_report.numeric[column]; }

    // Each column as wide as its longest cell (a header may wrap between its words) while that fits a fair share
    // of the page; the columns of long text share what is left, never narrower than their longest word.
    void columnWidths(double width) {
        const qsizetype n = m_report.columns.size();
        QList<double> natural(n, 0), least(n, 0);
        const double pad = 2 * kCellPadding + 1;
        auto measure = [&](int c, const QString& text, const QFont& font, bool wraps) {
            const double word = longestWord(font, text) + pad;
            natural[c] = std::max(natural[c], wraps ? word : textWidth(font, text) + pad);
            least[c] = std::max(least[c], word);
        };
        for (int c = 0; c < n; ++c)
            measure(c, m_report.columns[c], m_bold, true);
        for (const QStringList& row : m_report.rows)
            for (int c = 0; c < n && c < row.size(); ++c)
                measure(c, cellText(c, row[c]), m_plain, false);
        for (int c = 0; c < n && c < m_report.total.size(); ++c)
            measure(c, cellText(c, m_report.total[c]), m_bold, false);
        m_widths = QList<double>(n, 0);
        QList<int> open;
        for (int c = 0; c < n; ++c)
            open << c;
        double remaining = width;
        for (bool settled = true; settled && !open.isEmpty();) {
            settled = false;
            const double fair = remaining / open.size();
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (natural[open[i]] <= fair) {
                    m_widths[open[i]] = natural[open[i]];
                    remaining -= natural[open[i]];
                    open.removeAt(i);
                    settled = true;
                }
            }
        }
        if (open.isEmpty()) { // everything fits: the spare width shared out, so that the table spans the page
            for (double& w : m_widths)
                w += remaining * w / (width - remaining);
            return;
        }
        double wanted = 0;
        for (int c : open)
            wanted += natural[c];
        for (int c : open)
            m_widths[c] = std::max(least[c], remaining * natural[c] / wanted);
    }

    double rowHeight(const QStringList& row, const QFont& font) const {
        double h = 0;
        for (int c = 0; c < row.size() && c < m_widths.size(); ++c) {
            const QString text = row == m_report.columns ? row[c] : cellText(c, row[c]);
            h = std::max(h, textHeight(font, text, m_widths[c] - 2 * kCellPadding, Qt::AlignLeft));
        }
        return h + 2 * kCellPadding;
    }

    QList<Item> cells(const QStringList& row, const QFont& font, bool header, bool shaded) const {
        QList<Item> list;
        double x = 0;
        for (int c = 0; c < m_widths.size(); ++c) {
            const QString text = c < row.size() ? (header ? row[c] : cellText(c, row[c])) : QString();
            const int align = header ? Qt::AlignHCenter : numeric(c) ? Qt::AlignRight : Qt::AlignLeft;
            Item cell{
                QRectF(x, 0, m_widths[c], 0), text, font, align | Qt::AlignVCenter | Qt::TextWordWrap, true, shaded};
            list.append(cell);
            x += m_widths[c];
        }
        return list;
    }

    const CalcReport& m_report;
    const RegionalSettings& m_regional;
    QFont m_plain, m_bold, m_italic;
    double m_total; // the table's width
    QList<double> m_widths;
};
} // namespace

QList<Page> layOut(const CalcReport& report, const RegionalSettings& regional, double width, double height) {
    using Kind = CalcExport::Block::Kind;
    Pager pager(width, height);
    const QFont body = documentFont(kBodyPoints);
    for (const CalcExport::Block& block : CalcExport::blocks(report, regional)) {
        switch (block.kind) {
        case Kind::Case:
            pager.paragraph(block.text, body, 10);
            break;
        case Kind::Title:
            pager.paragraph(block.text, documentFont(kTitlePoints, true), 8);
            break;
        case Kind::Basis:
            pager.paragraph(block.text, documentFont(kBodyPoints, false, true), 6);
            break;
        case Kind::Input:
            pager.paragraph(block.text, body, 1);
            break;
        case Kind::Table:
            TableLayout(report, regional, width).place(pager);
            break;
        case Kind::Warning:
            pager.paragraph(block.text, documentFont(kBodyPoints, false, true));
            break;
        case Kind::Sentence:
            pager.space(2);
            pager.paragraph(block.text, documentFont(kBodyPoints, true), 8);
            break;
        case Kind::Sources:
        case Kind::Date:
            pager.paragraph(block.text, body, 2);
            break;
        case Kind::Signature:
            pager.space(18);
            pager.paragraph(block.text, body);
            break;
        }
    }
    return pager.pages();
}

void print(const CalcReport& report, const RegionalSettings& regional, QPagedPaintDevice& device) {
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    const QList<Page> pages = layOut(report, regional, area.width(), area.height());
    QPainter painter(&device);
    // Units of a tenth of a point on the device, whatever its resolution.
    const double scale = device.logicalDpiX() / 72.0 / kUnit;
    painter.scale(scale, device.logicalDpiY() / 72.0 / kUnit);
    const QFont footer = documentFont(9);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        for (const Item& item : pages[i]) {
            const QRectF r(item.rect.x() * kUnit, item.rect.y() * kUnit, item.rect.width() * kUnit,
                           item.rect.height() * kUnit);
            if (item.frame) {
                if (item.shaded)
                    painter.fillRect(r, QColor(0xe8, 0xe8, 0xe8));
                painter.setPen(QPen(Qt::black, 0.5 * kUnit));
                painter.drawRect(r);
                painter.setFont(item.font);
                painter.drawText(r.adjusted(kCellPadding * kUnit, kCellPadding * kUnit, -kCellPadding * kUnit,
                                            -kCellPadding * kUnit),
                                 item.flags, item.text);
            } else {
                painter.setFont(item.font);
                painter.drawText(r, item.flags, item.text);
            }
        }
        if (pages.size() > 1) {
            painter.setFont(footer);
            painter.drawText(QRectF(0, (area.height() - 11) * kUnit, area.width() * kUnit, 11 * kUnit),
                             Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Страница %1 из %2").arg(i + 1).arg(pages.size()));
        }
    }
}
} // namespace CalcDocument
