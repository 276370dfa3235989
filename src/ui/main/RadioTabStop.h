#pragma once

#include <QList>

class QAbstractButton;

// A group of exclusive radio buttons is one stop of the Tab key, at its checked button, as the platform's own
// dialogs have it; the arrow keys move and check within the group. Kept so as the checked button changes.
void makeOneTabStop(const QList<QAbstractButton*>& group);
