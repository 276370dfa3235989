#include "ui/main/RadioTabStop.h"

#include <QAbstractButton>

#include <algorithm>

namespace {
void placeStop(const QList<QAbstractButton*>& group) {
    // With none checked, the first takes the stop, so that the group can still be reached.
    const bool anyChecked = std::any_of(group.begin(), group.end(), [](QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* b : group)
        b->setFocusPolicy((anyChecked ? b->isChecked() : b == group.first()) ? Qt::StrongFocus : Qt::ClickFocus);
}
} // namespace

void makeOneTabStop(const QList<QAbstractButton*>& group) {
    if (group.isEmpty())
        return;
    for (QAbstractButton* b : group)
        QObject::connect(b, &QAbstractButton::toggled, b, [group] { placeStop(group); });
    placeStop(group);
}
