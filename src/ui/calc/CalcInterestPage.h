#pragma once

#include "calc/InterestCalculation.h"
#include "ui/calc/CalcReport.h"
#include "ui/calc/CalcServices.h"

#include <QWidget>

class CalcResultView;
class Clock;
class DatedAmountsTable;
class DateField;
class Database;
class Prompts;
class Settings;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The interest tab: a claim of one of the kinds the law knows (interest under the Civil Code, wages, housing
// and tax penalties, a contractual share of the rate per day) on a principal and further debts, with payments.
class CalcInterestPage : public QWidget {
    Q_OBJECT
public:
    CalcInterestPage(const CalcServices& services, QWidget* parent = nullptr);

    // The kinds as the window offers them: the legal name and the kind.
    static QList<QPair<QString, InterestKind>> kinds();

    // The request as typed; throws AppError naming the field at fault.
    InterestRequest request() const;
    // Calculates and shows the result; throws AppError.
    void calculate();
    CalcReport report() const { return m_report; }

    void setKind(InterestKind kind);
    InterestKind kind() const;
    void addPayment(QDate date, const QString& amount);
    void addDebt(QDate date, const QString& amount);
    void removePayment();
    QTableWidget* payments() const;
    QTableWidget* debts() const;
    CalcResultView* result() const { return m_result; }
    // The options of the days before 01.08.2016, shown only when the period reaches them.
    QGroupBox* earlyOptions() const { return m_early; }
    // The shipped district rates; tests point elsewhere.
    void setDistrictRatesFile(const QString& path) { m_districtFile = path; }

    void loadInputs(const Settings& settings);
    void saveInputs(Settings& settings) const;

private:
    int perDayDivisor() const;     // throws AppError for a share that cannot be read
    QDate earliestDay() const;     // the first day of the earliest debt as typed; invalid when none can be read
    bool reachesEarlyDays() const; // a claim under the Civil Code with days before 01.08.2016
    void updateOptions();
    CalcReport makeReport(const InterestRequest& request, const InterestResult& result) const;

    Database& m_db;
    Prompts& m_prompts;
    const Clock& m_clock;
    RegionalSettings m_regional;
    QString m_districtFile;
    QComboBox* m_kind;
    QLineEdit* m_perDay;
    QLabel* m_perDayLabel;
    QLineEdit* m_principal;
    DateField* m_first;
    DateField* m_last;
    DatedAmountsTable* m_debts;
    DatedAmountsTable* m_payments;
    QCheckBox* m_moratorium;
    QGroupBox* m_early;
    QComboBox* m_district;
    DateField* m_rateOn;
    QCheckBox* m_actualYear;
    CalcResultView* m_result;
    CalcReport m_report;
};
