#pragma once

#include <QObject>

class QWidget;

// The main window while a long command runs: disabled, so that no other command starts, and kept open (a close
// request is refused) until the command ends and this goes.
class BusyWindow : public QObject {
public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow() override;
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

// Shows a progress window of the command centred over its owner. A window of its own stays usable over its
// disabled owner, so that its «Отмена» takes the click.
void showOverOwner(QWidget* window);
