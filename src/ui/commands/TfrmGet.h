#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The wait window of the rate download: a small frame without a title bar, centred on its owner, with
// «Отмена» under the text while the transfer runs.
class TfrmGet : public QFrame {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 344;
    static constexpr int kClientHeight = 100;
    static QString waitingText();
    static QString processingText();

    explicit TfrmGet(QWidget* owner);

    QString text() const;
    // Shows the window with the waiting text, centred on the owner.
    void showWaiting();
    // Switches to the processing text and paints it before the caller goes on.
    void showProcessing();

signals:
    void cancelRequested();

private:
    QLabel* Image1 = nullptr;
    QLabel* l1 = nullptr;
    QPushButton* btnCancel = nullptr;
};
