#pragma once

#include "common/RegionalSettings.h"
#include "ui/calc/CalcReport.h"
#include "ui/calc/CalcServices.h"

#include <QWidget>

#include <functional>

class CalcChartPage;
class CalcConversionPage;
class CalcInflationPage;
class CalcInterestPage;
class Clock;
class Database;
class Prompts;
class Settings;
class QDialog;
class QLineEdit;
class QTabWidget;
class QPushButton;

// The calculations window (a name of the program's own, not an established form name): a tab per calculation, and the
// result out of the window as a table on the clipboard, a CSV or HTML file, a printed page or a PDF.
class CalculationWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { kInterest = 0, kConversion = 1, kInflation = 2, kChart = 3 };

    CalculationWindow(const CalcServices& services, Settings& settings, QWidget* parent = nullptr);
    ~CalculationWindow() override;

    void showTab(int tab);
    int currentTab() const;
    QTabWidget* tabs() const { return m_tabs; }
    CalcInterestPage* interestPage() const { return m_interest; }
    CalcConversionPage* conversionPage() const { return m_conversion; }
    CalcInflationPage* inflationPage() const { return m_inflation; }
    CalcChartPage* chartPage() const { return m_chart; }

    // The result of the open tab; empty when it has none yet.
    CalcReport currentReport() const;

    // Runs a modal dialog (the print preview); tests replace it.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // Shows a page of the help by its file name (F1); the main window hands in its help.
    using HelpRunner = std::function<void(const QString& page)>;
    void setHelpRunner(HelpRunner runner) { m_runHelp = std::move(runner); }
    static QString helpPage() { return QStringLiteral("calculations.html"); }

    // The records may have changed: the chart is drawn again (at once when it is in view).
    void databaseChanged();

public slots:
    void copyClick();
    void saveClick();
    void printClick();
    void pdfClick();

    // Writes the result of the open tab; throws AppError when the file cannot be written.
    void saveCsv(const QString& path) const;
    void saveHtml(const QString& path) const;
    void savePdf(const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename F> void guarded(F&& body);
    bool haveResult();

public:
    // The size, the open tab and every tab's inputs, to the settings (closing the window does it too).
    void saveInputs();

private:
    void printTo(class QPagedPaintDevice& device) const;
    // The report with the case and the author of the window's fields.
    CalcReport documentReport() const;
    // The folder of the user's documents and the proposed name in it.
    QString proposedPath(const QString& suffix) const;
    void refreshChartIfShown();

    Database& m_db;
    Settings& m_settings;
    Prompts& m_prompts;
    const Clock& m_clock;
    RegionalSettings m_regional;
    DialogRunner m_runDialog;
    HelpRunner m_runHelp;
    QLineEdit* m_case = nullptr;
    QLineEdit* m_author = nullptr;
    QTabWidget* m_tabs = nullptr;
    CalcInterestPage* m_interest = nullptr;
    CalcConversionPage* m_conversion = nullptr;
    CalcInflationPage* m_inflation = nullptr;
    CalcChartPage* m_chart = nullptr;
};
