#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the update of everything: the series being updated, a bar over the series, «Отмена».
// A window of its own over the disabled main window, centred on it.
class TfrmUpdate : public QFrame {
    Q_OBJECT
public:
    static QString seriesText(const QString& name, int number, int count);

    explicit TfrmUpdate(QWidget* owner);

    QString text() const;
    void showCentred();
    // «Обновление: Японская иена (17 из 29)»; the bar counts the series finished before it.
    void showSeries(int index, int count, const QString& name);
    void showFinished(int finished, int count);

signals:
    void cancelRequested();

private:
    QLabel* lblSeries = nullptr;
    QProgressBar* pbSeries = nullptr;
    QPushButton* btnCancel = nullptr;
};
