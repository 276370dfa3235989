#include "ui/commands/TfrmUpdate.h"

#include "ui/commands/BusyWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

QString TfrmUpdate::seriesText(const QString& name, int number, int count) {
    return QStringLiteral("Обновление: %1 (%2 из %3)").arg(name).arg(number).arg(count);
}

TfrmUpdate::TfrmUpdate(QWidget* owner) : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmUpdate"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedSize(400, 104);

    lblSeries = new QLabel(this);
    lblSeries->setObjectName(QStringLiteral("lblSeries"));
    lblSeries->setGeometry(12, 12, 376, 18);

    pbSeries = new QProgressBar(this);
    pbSeries->setObjectName(QStringLiteral("pbSeries"));
    pbSeries->setGeometry(12, 38, 376, 18);
    pbSeries->setTextVisible(false);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(298, 66, 90, 26);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        btnCancel->setEnabled(false);
        emit cancelRequested();
    });
}

QString TfrmUpdate::text() const {
    return lblSeries->text();
}

void TfrmUpdate::showCentred() {
    showOverOwner(this);
}

void TfrmUpdate::showSeries(int index, int count, const QString& name) {
    lblSeries->setText(seriesText(name, index + 1, count));
    pbSeries->setRange(0, count);
    pbSeries->setValue(index);
}

void TfrmUpdate::showFinished(int finished, int count) {
    pbSeries->setRange(0, count);
    pbSeries->setValue(finished);
}
