#pragma once

#include "calc/InflationCalculation.h"
#include "calc/Money.h"
#include "ui/calc/CalcReport.h"
#include "ui/calc/CalcServices.h"

#include <QWidget>

#include <optional>

class CalcResultView;
class Clock;
class Database;
class Prompts;
class Settings;
class DateField;
class QLineEdit;

// The inflation tab: the cumulative consumer price index over months, and a sum indexed by it.
class CalcInflationPage : public QWidget {
    Q_OBJECT
public:
    CalcInflationPage(const CalcServices& services, QWidget* parent = nullptr);

    void calculate(); // throws AppError
    CalcReport report() const { return m_report; }
    CalcResultView* result() const { return m_result; }

    // amount x index / 100 %, rounded half away from zero to the kopeck; the index as shown, two places.
    static Money indexedAmount(Money amount, qint64 indexHundredths);

    void loadInputs(const Settings& settings);
    void saveInputs(Settings& settings) const;

private:
    void setLastTwelveMonths();
    CalcReport makeReport(const InflationResult& result, std::optional<Money> amount) const;

    Database& m_db;
    Prompts& m_prompts;
    const Clock& m_clock;
    RegionalSettings m_regional;
    DateField* m_from;
    DateField* m_to;
    QLineEdit* m_amount;
    CalcResultView* m_result;
    CalcReport m_report;
};
