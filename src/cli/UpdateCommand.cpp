#include "CliContext.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "net/RateRequest.h"
#include "net/UpdateAllTask.h"
#include "platform/Interrupt.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int usage() {
    writeErr(QStringLiteral("Использование: tarvel-cli [--db ФАЙЛ] update [--service АДРЕС]\n"));
    return 2;
}

// One line of the summary: series;first date added;last date added;records added;outcome. A semicolon of the outcome (a
// database message has them) becomes a comma, so that a line always has its five fields.
QString line(const SeriesUpdateResult& r) {
    const auto day = [](QDate d) { return d.isValid() ? RateRequest::dateText(d) : QString(); };
    QString outcome = r.outcomeText();
    outcome.replace(QLatin1Char(';'), QLatin1Char(','));
    return r.name + QLatin1Char(';') + day(r.firstAdded) + QLatin1Char(';') + day(r.lastAdded) + QLatin1Char(';') +
           QString::number(r.added) + QLatin1Char(';') + outcome + QLatin1Char('\n');
}
} // namespace

int runUpdate(const CliContext& context) {
    const QStringList& args = context.args;
    QString service;
    bool serviceGiven = false;
    if (args.size() == 2 && args[0] == QLatin1String("--service"))
        service = args[1], serviceGiven = true;
    else if (!args.isEmpty())
        return usage();
    const auto base = serviceBaseOrComplain(service, serviceGiven);
    if (!base)
        return 2;

    Database db;
    HttpClient client;
    if (!openForTransfer(context, db, client))
        return 1;
    try {
        Clock clock;
        UpdateAllTask task(db, client, clock, context.regional, *base);
        QObject::connect(&task, &UpdateAllTask::seriesFinished, [&task](int index) {
            writeOut(line(task.results().at(index)));
            flushOut();
        });
        QObject::connect(&task, &UpdateAllTask::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                         Qt::QueuedConnection);
        // Ctrl+C ends the run as the window's cancel does: the finished series stay.
        Interrupt::catchInterrupt();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &task, [&task] {
            if (Interrupt::requested())
                task.cancel();
        });
        watch.start(20);
        task.start();
        if (!task.isFinished())
            QCoreApplication::exec();
        if (task.cancelled())
            writeErr(QStringLiteral("Обновление отменено.\n"));
        return task.succeeded() && !task.cancelled() ? 0 : 1;
    } catch (const AppError& e) {
        writeErr(e.text() + QLatin1Char('\n'));
        return 1;
    }
}
