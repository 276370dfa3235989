#include "ui/commands/TfrmGet.h"

#include "ui/commands/BusyWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

QString TfrmGet::waitingText() {
    return QStringLiteral("Загрузка данных. Подождите, пожалуйста...");
}

QString TfrmGet::processingText() {
    return QStringLiteral("Идет обработка полученных данных...");
}

TfrmGet::TfrmGet(QWidget* owner) : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmGet"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedSize(kClientWidth + 2 * lineWidth(), kClientHeight + 2 * lineWidth());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 19, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));

    l1 = new QLabel(waitingText(), this);
    l1->setObjectName(QStringLiteral("l1"));
    l1->setGeometry(50, 26, kClientWidth - 52, 17);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(kClientWidth - 100, 64, 90, 26);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGet::cancelRequested);
}

QString TfrmGet::text() const {
    return l1->text();
}

void TfrmGet::showWaiting() {
    l1->setText(waitingText());
    showOverOwner(this);
    repaint();
}

void TfrmGet::showProcessing() {
    l1->setText(processingText());
    btnCancel->setEnabled(false); // the answer is in: what remains is the store's, done in one go
    repaint();
}
