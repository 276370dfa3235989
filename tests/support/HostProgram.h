#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The test servers that are programs of the host (the proxies, openssl) as a Windows build meets them under Wine:
// Wine starts a Unix program by its path, but hands back no process to wait for or to end, and the program sees
// files by their Unix paths. Such a program is run through the host's shell, which notes its process id in a
// file, and ended by the host's kill. On Linux and on Windows itself none of this is in use.
// The tests compare the program's code pages with the host's iconv through it as well.
namespace HostProgram {
// True in a Windows build running under Wine.
bool underWine();
// The path of a file as the host's programs see it: under Wine its Unix path, elsewhere the path itself.
QString hostPath(const QString& path);
// Whether the host's programs run as root (and a daemon has to be told which user to become).
bool hostIsRoot();
// Whether a number of a process of the host names a process alive now.
bool alive(qint64 pid);

// Starts `program` (a host path) with `arguments`; its output goes to `outputFile`. Returns the host's process
// id, read from `pidFile` once the shell has written it; 0 when it did not start within `timeoutMs`.
qint64 start(const QString& program, const QStringList& arguments, const QString& pidFile, const QString& outputFile,
             int timeoutMs = 10000);
// Runs `program` to its end within `timeoutMs`; returns its exit code, or -1 when it did not end in time.
int run(const QString& program, const QStringList& arguments, const QString& exitFile, const QString& outputFile,
        int timeoutMs);
// The host's iconv: `bytes` from the encoding `from` into `to`; empty when it failed.
QByteArray iconv(const QString& from, const QString& to, const QByteArray& bytes);
// Ends the process with SIGTERM and waits up to `timeoutMs` for it to go.
void stop(qint64 pid, int timeoutMs = 5000);
} // namespace HostProgram
