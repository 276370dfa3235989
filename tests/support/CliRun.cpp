#include "CliRun.h"

#include <QDir>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
CliRun run(const QStringList& prefix, const QStringList& args, const QProcessEnvironment& environment,
           const QString& workDir, int timeoutMs) {
    QProcess p;
    p.setProcessEnvironment(environment);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    const QString program = QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli");
    if (prefix.isEmpty())
        p.start(program, args);
    else
        p.start(prefix.first(), prefix.mid(1) + QStringList{program} + args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("timeout")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

CliRun runCli(const QStringList& args, const QProcessEnvironment& environment, const QString& workDir, int timeoutMs) {
    return run({}, args, environment, workDir, timeoutMs);
}

CliRun runCliVia(const QStringList& prefix, const QStringList& args, const QProcessEnvironment& environment) {
    return run(prefix, args, environment, {}, 60000);
}

void setTemporaryFolder(QProcessEnvironment& environment, const QString& folder) {
#ifdef Q_OS_WIN
    for (const QString& name : {QStringLiteral("TEMP"), QStringLiteral("TMP")})
        environment.insert(name, QDir::toNativeSeparators(folder));
#else
    environment.insert(QStringLiteral("TMPDIR"), folder);
#endif
}

void startWithoutConsole(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= DETACHED_PROCESS; });
#endif
    process.start(program, arguments);
}

bool interruptProcess(qint64 pid, QString* whyNot) {
#ifdef Q_OS_UNIX
    if (::kill(pid_t(pid), SIGINT) == 0)
        return true;
    *whyNot = QStringLiteral("kill failed");
    return false;
#else
    Q_UNUSED(pid);
    *whyNot = QStringLiteral("Ctrl+C reaches every process of a console here, not one child alone");
    return false;
#endif
}
