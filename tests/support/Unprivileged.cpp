#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Unprivileged {
// Asked of the file system rather than of the user's id: root on Linux and Wine run by root (whose files keep
// no read-only attribute against their owner) both write through it.
bool privileged() {
    static const bool answer = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("probe"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const bool writes = file.open(QIODevice::WriteOnly | QIODevice::Append);
        file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return writes;
    }();
    return answer;
}

QStringList prefix(QString* whyNot) {
    if (!privileged())
        return {};
#ifdef Q_OS_UNIX
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        *whyNot = QStringLiteral("running as root, who writes to a file of mode 0444, and setpriv (util-linux) is not "
                                 "there to run the check as nobody");
        return {};
    }
    return {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
            QStringLiteral("--")};
#else
    *whyNot = QStringLiteral("this process writes to a read-only file (Wine run by root) and cannot run the check as "
                             "another user");
    return {};
#endif
}

void openToReading(const QString& folder) {
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        QFile::setPermissions(file.filePath(), readable);
    QFile::setPermissions(folder, readable | enterable);
}

void giveBack(const QString& folder) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace Unprivileged
