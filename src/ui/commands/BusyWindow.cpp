#include "ui/commands/BusyWindow.h"

#include <QEvent>
#include <QWidget>

BusyWindow::BusyWindow(QWidget* window) : m_window(window) {
    if (!m_window)
        return;
    m_window->setEnabled(false);
    m_window->installEventFilter(this);
}

BusyWindow::~BusyWindow() {
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    m_window->setEnabled(true);
}

bool BusyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return false;
}

void showOverOwner(QWidget* window) {
    if (QWidget* owner = window->parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        window->move(centre - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->setEnabled(true);
    window->raise();
}
