#include "HostProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <unistd.h>
#endif

namespace HostProgram {
namespace {
#ifdef _WIN32
using UnixFileName = char* (*)(const wchar_t*);
// Wine's own export, absent from Windows itself.
UnixFileName unixFileName() {
    static const auto function = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return function;
}
#endif

// The host's shell runs the command after `script`, with the file of the shell's notes as $0 and the program with
// its arguments as "$@".
bool startShell(const QString& script, const QString& noteFile, const QString& program, const QStringList& arguments) {
    QStringList shellArguments{QStringLiteral("-c"), script, hostPath(noteFile), program};
    shellArguments += arguments;
    QFile::remove(noteFile);
    return QProcess::startDetached(QStringLiteral("/bin/sh"), shellArguments);
}

QByteArray waitForFile(const QString& path, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    do {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll().trimmed();
            if (!text.isEmpty())
                return text;
        }
        QThread::msleep(50);
    } while (timer.elapsed() < timeoutMs);
    return {};
}
} // namespace

bool underWine() {
#ifdef _WIN32
    return unixFileName() != nullptr;
#else
    return false;
#endif
}

QString hostPath(const QString& path) {
#ifdef _WIN32
    if (const UnixFileName function = unixFileName()) {
        const std::wstring windowsPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
        if (char* unixPath = function(windowsPath.c_str())) {
            const QString result = QString::fromUtf8(unixPath);
            HeapFree(GetProcessHeap(), 0, unixPath);
            return result;
        }
    }
#endif
    return path;
}

bool hostIsRoot() {
#ifdef _WIN32
    // Wine itself is a process of the host: its effective user is the second number of its Uid line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!underWine() || !status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:"))
            return line.simplified().split(' ').value(2) == "0";
    }
    return false;
#else
    return geteuid() == 0;
#endif
}

bool alive(qint64 pid) {
    // Under Wine the host's /proc is the root of drive Z:, the drive the test runs from.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // A process that has ended but whose parent has not yet taken its exit code is no longer there to talk to.
    const QByteArray text = status.readAll();
    return !text.contains("State:\tZ");
}

qint64 start(const QString& program, const QStringList& arguments, const QString& pidFile, const QString& outputFile,
             int timeoutMs) {
    const QString script = QStringLiteral("echo $$ >\"$0\"; exec \"$@\" >'%1' 2>&1").arg(hostPath(outputFile));
    if (!startShell(script, pidFile, program, arguments))
        return 0;
    return waitForFile(pidFile, timeoutMs).toLongLong();
}

int run(const QString& program, const QStringList& arguments, const QString& exitFile, const QString& outputFile,
        int timeoutMs) {
    const QString script = QStringLiteral("\"$@\" >'%1' 2>&1; echo $? >\"$0\"").arg(hostPath(outputFile));
    if (!startShell(script, exitFile, program, arguments))
        return -1;
    const QByteArray code = waitForFile(exitFile, timeoutMs);
    return code.isEmpty() ? -1 : code.toInt();
}

QByteArray iconv(const QString& from, const QString& to, const QByteArray& bytes) {
    const QStringList options{QStringLiteral("-f"), from, QStringLiteral("-t"), to};
    if (!underWine()) {
        QProcess p;
        p.start(QStringLiteral("iconv"), options);
        p.write(bytes);
        p.closeWriteChannel();
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return p.readAllStandardOutput();
    }
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in")));
    if (!in.open(QIODevice::WriteOnly) || in.write(bytes) != bytes.size())
        return {};
    in.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    if (run(QStringLiteral("/usr/bin/iconv"), options + QStringList{hostPath(in.fileName())},
            dir.filePath(QStringLiteral("exit")), out, 10000) != 0)
        return {};
    QFile result(out);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

void stop(qint64 pid, int timeoutMs) {
    if (pid <= 0)
        return;
    QProcess::startDetached(QStringLiteral("/bin/kill"), {QString::number(pid)});
    QElapsedTimer timer;
    timer.start();
    while (alive(pid) && timer.elapsed() < timeoutMs)
        QThread::msleep(50);
}
} // namespace HostProgram
