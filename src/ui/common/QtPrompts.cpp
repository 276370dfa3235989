#include "ui/common/QtPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Tarvel");

int run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
        std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> buttons) {
    QMessageBox box(icon, kTitle, text, QMessageBox::NoButton, parent);
    for (const auto& [button, caption] : buttons)
        box.addButton(button)->setText(caption);
    box.setDefaultButton(buttons.begin()->first);
    return box.exec();
}
} // namespace

void QtPrompts::message(const QString& text) {
    run(m_parent, QMessageBox::NoIcon, text, {{QMessageBox::Ok, QStringLiteral("OK")}});
}

void QtPrompts::information(const QString& text) {
    run(m_parent, QMessageBox::Information, text, {{QMessageBox::Ok, QStringLiteral("OK")}});
}

bool QtPrompts::question(const QString& text) {
    return run(m_parent, QMessageBox::Question, text,
               {{QMessageBox::Yes, QStringLiteral("Да")}, {QMessageBox::No, QStringLiteral("Нет")}}) ==
           QMessageBox::Yes;
}

Prompts::Answer QtPrompts::questionForAll(const QString& text) {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* yesToAll = box.addButton(QStringLiteral("Да для всех"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* noToAll = box.addButton(QStringLiteral("Нет для всех"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("btnYes"));
    yesToAll->setObjectName(QStringLiteral("btnYesToAll"));
    no->setObjectName(QStringLiteral("btnNo"));
    noToAll->setObjectName(QStringLiteral("btnNoToAll"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no); // closing the box keeps the stored value
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes)
        return Answer::Yes;
    if (clicked == yesToAll)
        return Answer::YesToAll;
    if (clicked == noToAll)
        return Answer::NoToAll;
    return Answer::No;
}

bool QtPrompts::confirm(const QString& text) {
    return run(m_parent, QMessageBox::Question, text,
               {{QMessageBox::Ok, QStringLiteral("OK")}, {QMessageBox::Cancel, QStringLiteral("Отмена")}}) ==
           QMessageBox::Ok;
}

namespace {
// "Text files (*.txt)|*.txt": description and pattern pairs separated by bars.
QString dialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    if (filters.isEmpty())
        filters << filter;
    return filters.join(QStringLiteral(";;"));
}
} // namespace

QString QtPrompts::openFile(const QString& filter, const QString& directory) {
    return QFileDialog::getOpenFileName(m_parent, QString(), directory, dialogFilters(filter));
}

QString QtPrompts::saveFile(const QString& filter, const QString& fileName) {
    return QFileDialog::getSaveFileName(m_parent, QString(), fileName, dialogFilters(filter));
}

void QtPrompts::table(const QString& title, const QStringList& header, const QList<QStringList>& rows) {
    QDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("dlgTable"));
    dialog.setWindowTitle(title);
    auto* grid = new QTableWidget(int(rows.size()), int(header.size()), &dialog);
    grid->setObjectName(QStringLiteral("tblSummary"));
    grid->setHorizontalHeaderLabels(header);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < header.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            bool number = false;
            rows[r][c].toLongLong(&number);
            if (number) // counts line up by their last digit
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(QStringLiteral("Копировать"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("btnCopy"));
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [&] { QApplication::clipboard()->setText(tableText(header, rows)); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    int width = grid->verticalHeader()->width() + 4;
    for (int c = 0; c < grid->columnCount(); ++c)
        width += grid->columnWidth(c);
    // Every row at once where the screen has room for it; the rest scrolls.
    const int rowsHeight = grid->horizontalHeader()->sizeHint().height() +
                           int(rows.size()) * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth();
    const int wanted = rowsHeight + buttons->sizeHint().height() + 3 * layout->spacing() + 40;
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 9 / 10 : 480;
    dialog.resize(qBound(400, width + 40, 900), qBound(200, wanted, qMax(200, room)));
    dialog.exec();
}
