// The imitation of the central bank's services as a program of its own, for the checks that run the command
// line tool from outside (the Windows build under Wine against the Linux build): the dollar and the euro on
// every working day of the last month, the key rate of today, the other currencies with nothing new.
// Writes its base address as the first line of its output and serves until it is ended.
#include "FakeRateService.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QDate today = QDate::currentDate();
    FakeRateService service;
    service.fillWorkingDays("R01235", today.addMonths(-1), today, 1, 795000);
    service.fillWorkingDays("R01239", today.addMonths(-1), today, 1, 921000);
    service.addKeyRate(today, "16.50");
    std::printf("%s\n", qPrintable(service.base()));
    std::fflush(stdout);
    return app.exec();
}
