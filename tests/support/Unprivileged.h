#pragma once

#include <QString>
#include <QStringList>

// A file of mode 0444 binds only a user without the power to override permissions. As root, the tests of such
// files run their program as nobody through setpriv; as any other user they run it as it is.
namespace Unprivileged {
// True when this process writes through permission bits.
bool privileged();
// What to put before a program so that it runs as a user who cannot write to the files of this one: nothing for
// an unprivileged process. Empty with `whyNot` filled when it cannot be done.
QStringList prefix(QString* whyNot);
// Lets everyone read the folder and the files in it, and no one but a privileged user write there.
void openToReading(const QString& folder);
// Gives the folder back to its owner, so that the test's temporary folder can be removed.
void giveBack(const QString& folder);
} // namespace Unprivileged
