#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of tarvel-cli from the build, its exit code and both outputs.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& args,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              const QString& workDir = {}, int timeoutMs = 60000);

// The same with `prefix` (a program and its options, such as Unprivileged::prefix()) run in front of tarvel-cli.
CliRun runCliVia(const QStringList& prefix, const QStringList& args,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Points a started program's temporary folder at `folder`: TEMP and TMP on Windows, TMPDIR elsewhere. Under Wine
// a TMPDIR reaches Wine's own Unix side as well, and with a Windows path there the program never gets going.
void setTemporaryFolder(QProcessEnvironment& environment, const QString& folder);

// Starts `process` with no console at all, and its output nowhere: under Wine a copy killed while attached to the
// test's console could leave the console host waiting for ever, holding the test runner's output open. Elsewhere
// only the output is discarded.
void startWithoutConsole(QProcess& process, const QString& program, const QStringList& arguments);

// Sends the interrupt a user's Ctrl+C sends to the process `pid` alone. False with `whyNot` filled where that
// cannot be done from here (Windows delivers Ctrl+C to every process of a console, the test's own among them).
bool interruptProcess(qint64 pid, QString* whyNot);
