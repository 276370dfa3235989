// Start-up of the real program on the shipped database, offscreen, to its first painted main window, and the
// peak memory of that process; beside them an empty window of the same size in a bare Qt program, the floor
// that any Qt Widgets program pays. The program reports its first paint itself (TARVEL_BENCH_FIRST_PAINT);
// the time runs from the start of the process to that report. The processor time the process reports with it
// stays steady on a machine busy with other work, where the wall clock waits for its turn. Runs of the two
// alternate. A third program shows the empty window with one line of text: what the text stack alone (the font
// configuration, the list of installed faces, one face) adds to any window that writes anything.
// Usage: bench_startup [runs]; bench_startup --empty-window is the reference program, --text-window the third.
#include "BenchSupport.h"
#include "app/FirstPaintReport.h"
#include "ui/main/TfrmBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {
struct Start {
    double ms = 0;
    double peakBytes = 0;
    double cpuMs = 0;
};

Start startOnce(const QString& program, const QStringList& arguments, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVEL_BENCH_FIRST_PAINT"), QStringLiteral("1"));
    // Settings and the one-copy lock of its own, so that a copy of the program in use is neither met nor changed.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray line;
    while (!line.contains('\n')) {
        if (!process.waitForReadyRead(30000))
            throw std::runtime_error(program.toStdString() + " reported no first paint");
        line += process.readAllStandardOutput();
    }
    Start start;
    start.ms = double(timer.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 || words[0] != "first-paint")
        throw std::runtime_error("unexpected report: " + line.toStdString());
    start.peakBytes = words[1].toDouble();
    start.cpuMs = words[2].toDouble() / 1000.0;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " did not end after its first paint");
    return start;
}
} // namespace

int main(int argc, char* argv[]) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text-window") == 0;
    if (argc > 1 && (std::strcmp(argv[1], "--empty-window") == 0 || text)) {
        QApplication app(argc, argv);
        QWidget window;
        window.setFixedSize(TfrmBase::kClientWidth, TfrmBase::kClientHeight);
        if (text)
            (new QLabel(QStringLiteral("Курсы валют - Доллар США"), &window))->move(8, 8);
        FirstPaintReport::install(window);
        window.show();
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    const int runs = Bench::runCount(argc, argv);
    try {
        const QString tarvel = Bench::programBinDir() + QStringLiteral("/tarvel");
        if (!QFileInfo::exists(Bench::programBinDir() + QStringLiteral("/data/main.db")))
            throw std::runtime_error("no shipped database beside the program");
        QTemporaryDir home;
        std::vector<double> times, peaks, cpus, emptyTimes, emptyPeaks, emptyCpus, textTimes;
        for (int r = 0; r < runs; ++r) {
            const Start s = startOnce(tarvel, {}, home.path());
            times.push_back(s.ms);
            peaks.push_back(s.peakBytes);
            cpus.push_back(s.cpuMs);
            const Start e =
                startOnce(QCoreApplication::applicationFilePath(), {QStringLiteral("--empty-window")}, home.path());
            emptyTimes.push_back(e.ms);
            emptyPeaks.push_back(e.peakBytes);
            emptyCpus.push_back(e.cpuMs);
            textTimes.push_back(
                startOnce(QCoreApplication::applicationFilePath(), {QStringLiteral("--text-window")}, home.path()).ms);
        }
        const double time = Bench::median(times), emptyTime = Bench::median(emptyTimes);
        const double peak = Bench::median(peaks), emptyPeak = Bench::median(emptyPeaks);
        const double worstPeak = *std::max_element(peaks.begin(), peaks.end());
        const double cpu = Bench::median(cpus), emptyCpu = Bench::median(emptyCpus);
        Bench::row(QStringLiteral("Start-up to the first painted main window, shipped database"), Bench::ms(time),
                   Bench::ms(emptyTime) + QStringLiteral(" (empty Qt window)"), Bench::ratio(time, emptyTime),
                   QStringLiteral("<= 3x reference"), time <= 3 * emptyTime);
        Bench::infoRow(QStringLiteral("(processor time of that process to its first paint)"),
                       Bench::ms(cpu) + QStringLiteral(", ") + Bench::ratio(cpu, emptyCpu),
                       Bench::ms(emptyCpu) + QStringLiteral(" (empty Qt window)"));
        const double textTime = Bench::median(textTimes);
        Bench::infoRow(QStringLiteral("(the empty window with one line of text)"),
                       Bench::ms(textTime) + QStringLiteral(", ") + Bench::ratio(textTime, emptyTime),
                       Bench::ms(emptyTime) + QStringLiteral(" (empty Qt window)"));
        Bench::row(QStringLiteral("Peak memory of that process (largest of the runs)"), Bench::megabytes(worstPeak),
                   Bench::megabytes(emptyPeak) + QStringLiteral(" (empty Qt window)"), Bench::ratio(peak, emptyPeak),
                   QStringLiteral("< 80 MB"), worstPeak > 0 && worstPeak < 80.0 * 1024 * 1024);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
