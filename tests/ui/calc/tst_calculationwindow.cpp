#include "CliRun.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestWindowServices.h"
#include "common/Settings.h"
#include "ui/calc/CalcChartPage.h"
#include "ui/calc/CalcConversionPage.h"
#include "ui/calc/CalcInflationPage.h"
#include "ui/calc/CalcInterestPage.h"
#include "ui/calc/CalcReport.h"
#include "ui/calc/CalcResultView.h"
#include "ui/calc/CalculationWindow.h"
#include "ui/calc/SeriesChart.h"
#include "ui/main/MainMenu.h"
#include "ui/main/TfrmBase.h"

#include "ui/calc/DateField.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The calculations window on a fresh database per case.
class TestCalculationWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openedFromMenuAndExpressCaption();
    void interestEqualsCli_data();
    void interestEqualsCli();
    void interestInputFaults_data();
    void interestInputFaults();
    void paymentEditedInPlace();
    void amountsAsTyped_data();
    void amountsAsTyped();
    void defaultsFromTheDatabase();
    void savedUnderAProposedName();
    void helpPageOnF1();
    void conversionEqualsCli_data();
    void conversionEqualsCli();
    void inflationEqualsCli();
    void dateFieldKeepsWhatWasTyped_data();
    void dateFieldKeepsWhatWasTyped();
    void chartOfCurrencyPerUnit();
    void chartOfRateAsSteps();
    void clipboardHoldsTableAndText();
    void csvSavedAndReadBack();
    void htmlSaved();
    void pdfWrittenWithItsText();
    void longTableReadsOnA4();
    void printPreviewShowsThePages();
    void nothingToExportIsSaid();
    void sizeAndInputsRemembered();
    void interestInputsRemembered();

private:
    std::unique_ptr<CalculationWindow> makeWindow();
    // `options` in the CLI's form (--kind, --per-day, --debt, --moratorium, --district, --rate-on, --year), typed
    // into the window's fields; no --kind: interest under the Civil Code.
    void fillInterest(CalculationWindow& w, const QString& principal, QDate from, QDate to, const QStringList& payments,
                      const QStringList& options);
    void buildChart(CalculationWindow& w, const QString& table, QDate from, QDate to);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<Settings> m_settings;
    ScriptedPrompts m_prompts;
    Clock m_clock;
};

void TestCalculationWindow::init() {
    m_db = std::make_unique<TestDb>();
    m_config = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<Settings>(m_config->filePath("Vendrick.ini"));
    m_prompts = ScriptedPrompts();
    m_clock.setToday(testToday());
    // JPY per 100, a rate change, and a last record before the asked range.
    m_db->add("JPY", QDate(2024, 12, 26), 100, 65.1234);
    m_db->add("JPY", QDate(2024, 12, 27), 100, 66.0);
    m_db->add("JPY", QDate(2024, 12, 28), 100, 64.5);
    // The key rate of 2024, and two older rates for a period before 01.08.2016.
    m_db->add("refin", QDate(2015, 8, 3), 11.0, {});
    m_db->add("refin", QDate(2016, 6, 14), 10.5, {});
    m_db->add("refin", QDate(2023, 12, 18), 16.0, {});
    m_db->add("refin", QDate(2024, 7, 29), 18.0, {});
    m_db->add("refin", QDate(2024, 9, 16), 19.0, {});
    m_db->add("refin", QDate(2024, 10, 28), 21.0, {});
    m_db->add("USD", QDate(2024, 12, 28), 1, 101.6797);
    m_db->add("USD", QDate(2024, 12, 29), 1, 101.6797);
    m_db->add("USD", QDate(2024, 12, 27), 1, 100.5);
    m_db->add("price", QDate(2024, 1, 1), "Январь 2024", 100.86);
    m_db->add("price", QDate(2024, 2, 1), "Февраль 2024", 100.68);
    m_db->add("price", QDate(2024, 3, 1), "Март 2024", 100.39);
}

// Text with the digit groups' no-break spaces as plain ones.
static QString plain(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

static QStringList cliLines(const CliRun& run) {
    return run.out.split('\n', Qt::SkipEmptyParts);
}

static QStringList reportLines(const CalcReport& report) {
    QStringList lines;
    for (const QStringList& row : report.rows)
        lines << row.join(';');
    if (!report.total.isEmpty())
        lines << report.total.join(';');
    return lines;
}

void TestCalculationWindow::fillInterest(CalculationWindow& w, const QString& principal, QDate from, QDate to,
                                         const QStringList& payments, const QStringList& options) {
    w.showTab(CalculationWindow::kInterest);
    CalcInterestPage* page = w.interestPage();
    page->setDistrictRatesFile(TARVEL_SOURCE_DIR "/data/district-rates.csv");
    page->setKind(InterestKind::Civil);
    w.findChild<QCheckBox*>("cbMoratorium")->setChecked(false);
    w.findChild<QLineEdit*>("edPrincipal")->setText(principal);
    w.findChild<DateField*>("deInterestFrom")->setDate(from);
    w.findChild<DateField*>("deInterestTo")->setDate(to);
    for (const QString& p : payments)
        page->addPayment(QDate::fromString(p.section('=', 0, 0), "dd.MM.yyyy"), p.section('=', 1));
    for (int i = 0; i < options.size(); ++i) {
        const QString& option = options[i];
        const QString value = i + 1 < options.size() ? options[i + 1] : QString();
        if (option == "--kind")
            page->setKind(*ParseInterestKind(value));
        else if (option == "--per-day")
            w.findChild<QLineEdit*>("edPerDay")->setText(value);
        else if (option == "--debt")
            page->addDebt(QDate::fromString(value.section('=', 0, 0), "dd.MM.yyyy"), value.section('=', 1));
        else if (option == "--moratorium")
            w.findChild<QCheckBox*>("cbMoratorium")->setChecked(true);
        else if (option == "--district") {
            auto* district = w.findChild<QComboBox*>("cbDistrict");
            district->setCurrentIndex(district->findText(value));
        } else if (option == "--rate-on")
            w.findChild<DateField*>("deRateOn")->setText(value);
        else if (option == "--year")
            w.findChild<QCheckBox*>("cbActualYear")->setChecked(value == "actual");
    }
    QTest::mouseClick(w.findChild<QPushButton*>("btnInterestCalc"), Qt::LeftButton);
}

void TestCalculationWindow::cleanup() {
    m_settings.reset();
    m_config.reset();
    m_db.reset();
}

std::unique_ptr<CalculationWindow> TestCalculationWindow::makeWindow() {
    return std::make_unique<CalculationWindow>(
        CalcServices{m_db->db(), m_prompts, m_clock, RegionalSettings::russian()}, *m_settings);
}

void TestCalculationWindow::buildChart(CalculationWindow& w, const QString& table, QDate from, QDate to) {
    w.showTab(CalculationWindow::kChart);
    auto* series = w.findChild<QComboBox*>("cbChartSeries");
    const QList<CalcChartPage::Entry> entries = CalcChartPage::entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].table == table) {
            series->setCurrentIndex(i);
            break;
        }
    }
    w.findChild<DateField*>("deChartFrom")->setDate(from);
    w.findChild<DateField*>("deChartTo")->setDate(to);
    QTest::mouseClick(w.findChild<QPushButton*>("btnChartBuild"), Qt::LeftButton);
}

void TestCalculationWindow::openedFromMenuAndExpressCaption() {
    Settings settings(m_config->filePath("main.ini"));
    const RegionalSettings regional = RegionalSettings::russian();
    TestWindowServices services(m_db->db(), settings, regional, m_clock,
                                TestWindowServices::Places::under(m_config->path()));
    TfrmBase main(services.services(m_prompts), {});
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!main.calculations());
    main.menu()->findChild<QAction*>("actCalcInflation")->trigger();
    QVERIFY(main.calculations());
    QVERIFY(main.calculations()->isVisible());
    QCOMPARE(main.calculations()->currentTab(), int(CalculationWindow::kInflation));
    main.menu()->findChild<QAction*>("actCalcChart")->trigger();
    QCOMPARE(main.calculations()->currentTab(), int(CalculationWindow::kChart));

    // A double click on the caption of the express box (the dollar is selected): the conversion; one inside
    // the box below the caption does nothing.
    main.calculations()->close();
    auto* express = main.findChild<QGroupBox*>("gb5");
    QTest::mouseDClick(express, Qt::LeftButton, {}, QPoint(express->width() / 2, express->height() - 4));
    QVERIFY(!main.calculations()->isVisible());
    QTest::mouseDClick(express, Qt::LeftButton, {}, QPoint(30, 3));
    QVERIFY(main.calculations()->isVisible());
    QCOMPARE(main.calculations()->currentTab(), int(CalculationWindow::kConversion));
    QCOMPARE(main.calculations()->findChild<QComboBox*>("cbCurrency")->currentData().toString(), QStringLiteral("USD"));
    // The euro selected: the conversion of the euro.
    main.selectSeries(Series::Euro);
    QTest::mouseDClick(express, Qt::LeftButton, {}, QPoint(30, 3));
    QCOMPARE(main.calculations()->findChild<QComboBox*>("cbCurrency")->currentData().toString(), QStringLiteral("EUR"));
    // It closes with the main window, so that the program ends.
    main.close();
    QVERIFY(!main.calculations()->isVisible());
}

void TestCalculationWindow::interestEqualsCli_data() {
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QStringList>("options"); // the CLI's, typed into the window as well
    QTest::addColumn<QString>("sentence");    // empty: not checked
    QTest::addColumn<bool>("earlyRates");     // the refinancing rate of 2012-2015 added to the fixture
    const QStringList civil;
    QTest::newRow("a year, no payment") << "100000" << QDate(2024, 1, 1) << QDate(2024, 12, 31) << QStringList{}
                                        << civil
                                        << "Проценты за период с 01.01.2024 по 31.12.2024 на сумму долга 100 000,00 "
                                           "руб. составляют 17 500,01 руб."
                                        << false;
    QTest::newRow("two payments") << "100 000,00" << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                                  << QStringList{"01.10.2024=30000", "15.03.2024=20000,50"} << civil << "" << false;
    QTest::newRow("past the newest rate: the warning")
        << "50000" << QDate(2024, 10, 1) << QDate(2025, 1, 31) << QStringList{} << civil << "" << false;
    QTest::newRow("a further debt, the moratorium")
        << "100000" << QDate(2022, 1, 10) << QDate(2022, 12, 31) << QStringList{"01.11.2022=20000"}
        << QStringList{"--debt", "15.06.2022=50000", "--moratorium"} << "" << false;
    QTest::newRow("district days of 2015-2016") << "100000" << QDate(2015, 6, 1) << QDate(2015, 9, 30) << QStringList{}
                                                << QStringList{"--district", "Северо-Кавказский"} << "" << true;
    QTest::newRow("before 01.06.2015: the rate of a day, the actual year")
        << "100000" << QDate(2014, 3, 1) << QDate(2015, 5, 31) << QStringList{}
        << QStringList{"--rate-on", "31.05.2015", "--year", "actual"} << "" << true;
    QTest::newRow("wages, payment on the last day")
        << "54321,99" << QDate(2024, 7, 1) << QDate(2024, 11, 30) << QStringList{"30.11.2024=10000"}
        << QStringList{"--kind", "wages"} << "" << false;
    QTest::newRow("housing: the 31st and the 91st day")
        << "20000" << QDate(2024, 1, 11) << QDate(2024, 6, 30) << QStringList{"01.05.2024=5000"}
        << QStringList{"--kind", "housing"} << "" << false;
    QTest::newRow("tax, a person") << "30000" << QDate(2024, 1, 1) << QDate(2024, 3, 31) << QStringList{}
                                   << QStringList{"--kind", "tax-person"} << "" << false;
    QTest::newRow("tax, an organisation: the 31st day")
        << "30000" << QDate(2024, 1, 1) << QDate(2024, 3, 31) << QStringList{} << QStringList{"--kind", "tax-org"} << ""
        << false;
    QTest::newRow("a share typed, payment beyond the debt")
        << "1000" << QDate(2024, 9, 1) << QDate(2024, 10, 31) << QStringList{"10.09.2024=1500"}
        << QStringList{"--kind", "per-day", "--per-day", "1/200"} << "" << false;
}

void TestCalculationWindow::interestEqualsCli() {
    QFETCH(QString, principal);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, payments);
    QFETCH(QStringList, options);
    QFETCH(QString, sentence);
    QFETCH(bool, earlyRates);
    if (earlyRates) {
        m_db->add("refin", QDate(2012, 9, 14), 8.25, {});
        m_db->add("refin", QDate(2016, 1, 1), 11.0, {});
    }
    auto w = makeWindow();
    w->show();
    fillInterest(*w, principal, from, to, payments, options);
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.texts().join('\n')));
    // The options of the days before 01.08.2016 are offered only when the period reaches them.
    QCOMPARE(w->interestPage()->earlyOptions()->isVisible(), from < QDate(2016, 8, 1));

    QStringList args{"--db",
                     m_db->path(),
                     "interest",
                     "--principal",
                     QString(principal).remove(' '),
                     "--from",
                     from.toString("dd.MM.yyyy"),
                     "--to",
                     to.toString("dd.MM.yyyy")};
    for (const QString& p : payments)
        args << "--payment" << p;
    const CliRun cli = runCli(args + options);
    QCOMPARE(cli.exitCode, 0);
    const CalcReport report = w->currentReport();
    QCOMPARE(reportLines(report), cliLines(cli));
    // The warnings and the payment reports are the ones the CLI writes to stderr.
    QCOMPARE(report.warnings, cli.err.split('\n', Qt::SkipEmptyParts));
    QLabel* warning = w->interestPage()->result()->warningLabel();
    QCOMPARE(warning->isVisible(), !report.warnings.isEmpty());
    // Each row names its legal basis.
    for (const QStringList& row : report.rows)
        QVERIFY2(!row.last().isEmpty(), qPrintable(row.join(';')));

    // On screen: one line per period and the total, amounts grouped.
    auto* table = w->interestPage()->result()->table();
    QCOMPARE(table->rowCount(), int(report.rows.size()) + 1);
    QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), QStringLiteral("Итого"));
    QCOMPARE(plain(table->item(table->rowCount() - 1, 6)->text()),
             plain(CalcExport::grouped(report.total[6], RegionalSettings::russian())));
    QCOMPARE(table->horizontalHeaderItem(7)->text(), QStringLiteral("Основание"));
    if (!sentence.isEmpty()) {
        QCOMPARE(plain(report.sentence), sentence);
        QCOMPARE(plain(w->interestPage()->result()->sentenceLabel()->text()), sentence);
    }
}

void TestCalculationWindow::interestInputFaults_data() {
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const QStringList share{"--kind", "per-day", "--per-day", "1/300"};
    QTest::newRow("three places")
        << "100,005" << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QStringList{} << share
        << "Сумма долга: «100,005» — не сумма в рублях и копейках (не более двух знаков после запятой).";
    QTest::newRow("bad share") << "100" << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QStringList{}
                               << QStringList{"--kind", "per-day", "--per-day", "1/0"}
                               << "Доля ставки в день: «1/0» — впишите долю в виде 1/N с целым N больше нуля, "
                                  "например 1/300.";
    QTest::newRow("bad payment") << "100" << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QStringList{"10.01.2024=abc"}
                                 << share
                                 << "Платёж 1: «abc» — не сумма в рублях и копейках (не более двух знаков после "
                                    "запятой).";
}

void TestCalculationWindow::interestInputFaults() {
    QFETCH(QString, principal);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, payments);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    auto w = makeWindow();
    w->show();
    fillInterest(*w, principal, from, to, payments, options);
    QCOMPARE(m_prompts.texts(), QStringList{message});
    QVERIFY(w->currentReport().isEmpty());
    // The core's own checks come through as well: the first day after the last.
    m_prompts.clear();
    w->interestPage()->setKind(InterestKind::Civil);
    w->findChild<QLineEdit*>("edPrincipal")->setText("100");
    while (w->interestPage()->payments()->rowCount() > 0) {
        w->interestPage()->payments()->setCurrentCell(0, 0);
        w->interestPage()->removePayment();
    }
    w->findChild<DateField*>("deInterestFrom")->setDate(QDate(2024, 2, 1));
    QTest::mouseClick(w->findChild<QPushButton*>("btnInterestCalc"), Qt::LeftButton);
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown[0].text,
             interestRequestError({Money::fromKopecks(10000), QDate(2024, 2, 1), QDate(2024, 1, 31), {}, 0}));
}

void TestCalculationWindow::paymentEditedInPlace() {
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->showTab(CalculationWindow::kInterest);
    w->findChild<QLineEdit*>("edPrincipal")->setText("10000");
    QTableWidget* payments = w->interestPage()->payments();
    // «Добавить платёж» opens the new row's date: what is typed at once lands there; Tab goes on to the amount,
    // Enter there keeps the row.
    QTest::mouseClick(w->findChild<QPushButton*>("btnAddPayment"), Qt::LeftButton);
    QCOMPARE(payments->rowCount(), 1);
    auto* editor = payments->findChild<DateField*>("dePaymentDate");
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(editor->calendarPopup());
    QTest::keyClicks(QApplication::focusWidget(), "20052024");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(!payments->findChild<DateField*>("dePaymentDate"));
    QTRY_COMPARE(payments->currentColumn(), 1);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "2500,5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(payments->item(0, 1)->text(), QStringLiteral("2500,5"));
    QCOMPARE(payments->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2024, 5, 20));
    QCOMPARE(static_cast<QStyledItemDelegate*>(payments->itemDelegate())->displayText(QDate(2024, 5, 20), QLocale()),
             QStringLiteral("20.05.2024"));
    // Enter in the date goes to the amount as well.
    QTest::mouseClick(w->findChild<QPushButton*>("btnAddPayment"), Qt::LeftButton);
    QTRY_VERIFY(payments->findChild<DateField*>("dePaymentDate"));
    QTest::keyClicks(QApplication::focusWidget(), "01062024");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
                !qobject_cast<DateField*>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "100");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(payments->item(1, 1)->text(), QStringLiteral("100"));
    InterestRequest r = w->interestPage()->request();
    QCOMPARE(r.payments.size(), 2);
    QCOMPARE(r.payments[0].date, QDate(2024, 5, 20));
    QCOMPARE(r.payments[0].amount.kopecks(), 250050);
    QCOMPARE(r.payments[1].date, QDate(2024, 6, 1));
    // A day that does not exist stays as typed in the cell and is refused by the row's name.
    payments->setCurrentCell(1, 0);
    payments->editItem(payments->item(1, 0));
    QTRY_VERIFY(payments->findChild<DateField*>("dePaymentDate"));
    QTest::keyClicks(QApplication::focusWidget(), "31062024");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!payments->findChild<DateField*>("dePaymentDate"));
    QCOMPARE(payments->item(1, 0)->text(), QStringLiteral("31.06.2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(w->findChild<QPushButton*>("btnInterestCalc"), Qt::LeftButton);
    QCOMPARE(m_prompts.texts(), QStringList{"Платёж 2, дата: «31.06.2024» — такой даты нет в календаре."});
    payments->setCurrentCell(0, 0);
    QTest::mouseClick(w->findChild<QPushButton*>("btnDelPayment"), Qt::LeftButton);
    QCOMPARE(payments->rowCount(), 1);
}

void TestCalculationWindow::amountsAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("currency");  // empty: roubles
    QTest::addColumn<qlonglong>("kopecks"); // -1: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("groups and a comma") << "150 000,50"
                                        << "" << 15000050LL << "";
    QTest::newRow("a point") << "150000.50"
                             << "" << 15000050LL << "";
    QTest::newRow("one place") << "150000,5"
                               << "" << 15000050LL << "";
    QTest::newRow("no-break spaces") << "1\u00A0234\u00A0567.8"
                                     << "" << 123456780LL << "";
    QTest::newRow("three places") << "150000,505"
                                  << "" << -1LL
                                  << "Сумма: «150000,505» — не сумма в рублях и копейках (не более двух знаков после "
                                     "запятой).";
    QTest::newRow("two marks") << "150,000.50"
                               << "" << -1LL
                               << "Сумма: «150,000.50» — не сумма в рублях и копейках (не более двух знаков после "
                                  "запятой).";
    QTest::newRow("seventeen digits") << "12345678901234567"
                                      << "" << -1LL
                                      << "Сумма: «12345678901234567» — слишком большая сумма для расчёта.";
    QTest::newRow("yen") << "1000,123"
                         << "JPY" << -1LL << "Сумма: «1000,123» — не сумма в JPY (не более двух знаков после запятой).";
}

void TestCalculationWindow::amountsAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, currency);
    QFETCH(qlonglong, kopecks);
    QFETCH(QString, message);
    auto w = makeWindow();
    w->show();
    // On the conversion tab, where the message names the currency converted into roubles.
    w->showTab(CalculationWindow::kConversion);
    w->conversionPage()->setCurrency(currency.isEmpty() ? "USD" : currency);
    w->findChild<QRadioButton*>(currency.isEmpty() ? QString("rbFromRoubles") : "rbToRoubles")->setChecked(true);
    w->findChild<DateField*>("deConversionDate")->setDate(QDate(2024, 12, 28));
    w->findChild<QLineEdit*>("edAmount")->setText(typed);
    QTest::mouseClick(w->findChild<QPushButton*>("btnConversionCalc"), Qt::LeftButton);
    if (kopecks < 0) {
        QCOMPARE(m_prompts.texts(), QStringList{message});
        QVERIFY(w->currentReport().isEmpty());
        return;
    }
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.texts().join('\n')));
    QCOMPARE(w->currentReport().rows.first()[4], Money::fromKopecks(kopecks).toText(','));
}

void TestCalculationWindow::conversionEqualsCli_data() {
    QTest::addColumn<bool>("toRoubles");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("dollars to roubles")
        << true << "1000"
        << "1 000,00 USD по официальному курсу Банка России на 31.12.2024 (101,6797 руб. за 1 USD, курс установлен на "
           "29.12.2024) = 101 679,70 руб.";
    QTest::newRow("roubles to dollars")
        << false << "101679,70"
        << "101 679,70 руб. по официальному курсу Банка России на 31.12.2024 (101,6797 руб. за 1 USD, курс установлен "
           "на 29.12.2024) = 1 000,00 USD";
}

void TestCalculationWindow::conversionEqualsCli() {
    QFETCH(bool, toRoubles);
    QFETCH(QString, amount);
    QFETCH(QString, sentence);
    auto w = makeWindow();
    w->show();
    w->showTab(CalculationWindow::kConversion);
    auto* currency = w->findChild<QComboBox*>("cbCurrency");
    QCOMPARE(currency->count(), 66);
    w->conversionPage()->setCurrency("USD");
    w->findChild<DateField*>("deConversionDate")->setDate(QDate(2024, 12, 31));
    w->findChild<QLineEdit*>("edAmount")->setText(amount);
    w->findChild<QRadioButton*>(toRoubles ? QString("rbToRoubles") : QString("rbFromRoubles"))->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>("btnConversionCalc"), Qt::LeftButton);
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.texts().join('\n')));
    const CliRun cli = runCli({"--db", m_db->path(), "convert", "--series", "USD", "--on", "31.12.2024",
                               toRoubles ? QString("--amount") : QString("--roubles"), amount});
    QCOMPARE(cli.exitCode, 0);
    // The CLI echoes the amount as given; the window writes it with two places.
    QStringList expected = cliLines(cli).first().split(';');
    expected[toRoubles ? 0 : 4] = Money::parse(amount, ',')->toText(',');
    QCOMPARE(w->currentReport().rows, QList<QStringList>{expected});
    QCOMPARE(plain(w->currentReport().sentence), sentence);
}

void TestCalculationWindow::inflationEqualsCli() {
    auto w = makeWindow();
    w->show();
    w->showTab(CalculationWindow::kInflation);
    w->findChild<DateField*>("deInflationFrom")->setDate(QDate(2024, 1, 1));
    w->findChild<DateField*>("deInflationTo")->setDate(QDate(2024, 3, 1));
    w->findChild<QLineEdit*>("edInflationAmount")->setText("100000");
    QTest::mouseClick(w->findChild<QPushButton*>("btnInflationCalc"), Qt::LeftButton);
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.texts().join('\n')));
    const CliRun cli = runCli({"--db", m_db->path(), "inflation", "--from", "01.2024", "--to", "03.2024"});
    QCOMPARE(cli.exitCode, 0);
    const QStringList line = cliLines(cli).first().split(';'); // FROM;TO;MONTHS;INDEX
    const CalcReport report = w->currentReport();
    QCOMPARE(report.rows.size(), 3);
    QCOMPARE(report.rows[0].mid(0, 2), (QStringList{"01.2024", "100,86"}));
    QCOMPARE(report.total, (QStringList{"Итого за " + line[2] + " мес.", "", line[3]}));
    QCOMPARE(report.rows.last()[2], line[3]);
    // 100,86 x 100,68 x 100,39 / 10 000 = 101,9418... -> 101,94 %; the sum indexed by the exact product, rounded
    // once: 100 000 x 1,0086 x 1,0068 x 1,0039 = 101 941,8768...
    QCOMPARE(line[3], QStringLiteral("101,94"));
    QCOMPARE(plain(report.sentence),
             QStringLiteral("Индекс потребительских цен за период с 01.2024 по 03.2024 составляет 101,94 %. Сумма "
                            "100 000,00 руб. с учётом индексации составляет 101 941,88 руб."));
    QCOMPARE(CalcInflationPage::indexedAmount(Money::fromKopecks(1), 10150).kopecks(), 1);     // 1,015 -> 1
    QCOMPARE(CalcInflationPage::indexedAmount(Money::fromKopecks(10), 10150).kopecks(), 10);   // 10,15 -> 10
    QCOMPARE(CalcInflationPage::indexedAmount(Money::fromKopecks(100), 10150).kopecks(), 102); // 101,5 -> 102
}

void TestCalculationWindow::dateFieldKeepsWhatWasTyped_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // -1: all selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown");   // the text after Tab
    QTest::addColumn<QString>("message"); // empty: a real date, read as shown
    QTest::newRow("typed whole over a selection")
        << QByteArray("deInterestFrom") << "15.06.2023" << -1 << "31.12.2023" << false << "31.12.2023"
        << "";
    QTest::newRow("over the 13th, another month")
        << QByteArray("deInterestTo") << "13.12.2026" << -1 << "10.11.2024" << false << "10.11.2024"
        << "";
    QTest::newRow("over the 1st") << QByteArray("deConversionDate") << "01.01.2026" << -1 << "15.03.2022" << false
                                  << "15.03.2022"
                                  << "";
    QTest::newRow("digit by digit") << QByteArray("deChartFrom") << "01.01.2026" << -1 << "31122023" << false
                                    << "31.12.2023"
                                    << "";
    QTest::newRow("pasted") << QByteArray("deInterestFrom") << "01.01.2026" << -1 << "31.12.2023" << true
                            << "31.12.2023"
                            << "";
    QTest::newRow("the month edited in the middle")
        << QByteArray("deInterestTo") << "15.03.2022" << 3 << "07" << false << "15.07.2022"
        << "";
    QTest::newRow("the 31st typed into February")
        << QByteArray("deInterestFrom") << "01.02.2024" << 0 << "31" << false << "31.02.2024"
        << "Период просрочки, с: «31.02.2024» — такой даты нет в календаре.";
    QTest::newRow("day zero") << QByteArray("deConversionDate") << "15.01.2024" << -1 << "00012024" << false
                              << "00.01.2024"
                              << "Дата: «00.01.2024» — такой даты нет в календаре.";
    QTest::newRow("incomplete") << QByteArray("deInterestTo") << "15.01.2024" << -1 << "3112" << false << "31.12."
                                << "Период просрочки, по: «31.12.____» — введите дату полностью, в виде ДД.ММ.ГГГГ.";
    QTest::newRow("a month") << QByteArray("deInflationTo") << "01.2025" << -1 << "122025" << false << "12.2025"
                             << "";
    QTest::newRow("month 13") << QByteArray("deInflationFrom") << "01.2025" << -1 << "132024" << false << "13.2024"
                              << "Период, с: «13.2024» — такого месяца нет.";
}

void TestCalculationWindow::dateFieldKeepsWhatWasTyped() {
    QFETCH(QByteArray, field);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* date = w->findChild<DateField*>(QLatin1String(field));
    QVERIFY(date);
    QWidget* page = date->parentWidget();
    w->tabs()->setCurrentWidget(page);
    w->findChild<QLineEdit*>("edPrincipal")->setText("100");
    date->setText(before);
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    if (cursor < 0)
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    else
        date->setCursorPosition(cursor);
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(date, typed);
    }
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(!date->hasFocus());
    QCOMPARE(date->text(), shown);
    if (message.isEmpty()) {
        const QString form = date->precision() == DateField::Precision::Day ? QString("dd.MM.yyyy") : "MM.yyyy";
        QCOMPARE(date->date(), QDate::fromString(shown, form));
        QVERIFY(date->toolTip().isEmpty());
        return;
    }
    // Marked at once, refused with the field's name when the calculation reads it.
    QVERIFY(!date->date().isValid());
    QCOMPARE(date->toolTip(), message);
    QPushButton* calculate = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->isDefault() || button->text() == "Рассчитать" || button->text() == "Построить")
            calculate = button;
    QVERIFY(calculate);
    QTest::mouseClick(calculate, Qt::LeftButton);
    QCOMPARE(m_prompts.texts(), QStringList{message});
    QCOMPARE(date->text(), shown);
}

void TestCalculationWindow::chartOfCurrencyPerUnit() {
    auto w = makeWindow();
    w->show();
    buildChart(*w, "JPY", QDate(2024, 12, 27), QDate(2024, 12, 31));
    SeriesChart* chart = w->chartPage()->chart();
    QCOMPARE(chart->points().size(), 3);
    // Per unit: the rate over the nominal of 100.
    QCOMPARE(chart->points()[0].value, 0.651234);
    QCOMPARE(chart->shownFrom(), QDate(2024, 12, 27));
    QCOMPARE(chart->shownTo(), QDate(2024, 12, 31));
    const CalcReport report = w->currentReport();
    // The records of the range only, values per unit with the decimal comma.
    QCOMPARE(report.rows, (QList<QStringList>{{"27.12.2024", "0,66"}, {"28.12.2024", "0,645"}}));
    QVERIFY(m_prompts.shown.isEmpty());

    // Before 01.01.1998 the rate was written in the roubles before the redenomination: divided by 1000 unless
    // asked otherwise, and the caption says which.
    m_db->add("USD", QDate(1997, 12, 31), 1, 5960.0);
    buildChart(*w, "USD", QDate(1997, 1, 1), QDate(2024, 12, 31));
    QCOMPARE(chart->points().first().value, 5.96);
    QVERIFY(chart->caption().endsWith("(до 1998 г. — в деноминированных рублях)"));
    w->findChild<QCheckBox*>("cbDenominate")->setChecked(false);
    QTest::mouseClick(w->findChild<QPushButton*>("btnChartBuild"), Qt::LeftButton);
    QCOMPARE(chart->points().first().value, 5960.0);
    QCOMPARE(chart->points().last().value, 101.6797);
    QVERIFY(chart->caption().endsWith("(до 1998 г. — в рублях до деноминации)"));
}

void TestCalculationWindow::chartOfRateAsSteps() {
    auto w = makeWindow();
    w->resize(900, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    buildChart(*w, "refin", QDate(2024, 1, 1), QDate(2024, 12, 31));
    SeriesChart* chart = w->chartPage()->chart();
    QCOMPARE(chart->points().size(), 6);
    const QRect plot = chart->plotRect();
    // The middle of August lies in the second step: the rate in force is that of 29.07.2024, not the nearer
    // one of 16.09.2024.
    const int x = plot.left() + int(plot.width() * (QDate(2024, 1, 1).daysTo(QDate(2024, 9, 10)) / 365.0));
    QCOMPARE(chart->recordText(chart->recordAt(x)), QStringLiteral("29.07.2024: 18"));
    QCOMPARE(chart->recordAt(plot.left() - 5), -1);
    // A drag over the chart zooms to the dates it covers and the date fields follow.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(plot.left() + plot.width() / 2, plot.center().y()));
    QTest::mouseMove(chart, QPoint(plot.right() - 2, plot.center().y()));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(plot.right() - 2, plot.center().y()));
    QVERIFY(chart->shownFrom() > QDate(2024, 6, 15));
    QCOMPARE(w->findChild<DateField*>("deChartFrom")->date(), chart->shownFrom());
    // A double click shows the whole series.
    QTest::mouseDClick(chart, Qt::LeftButton, {}, plot.center());
    QCOMPARE(chart->shownFrom(), QDate(2015, 8, 3));
    QCOMPARE(chart->shownTo(), QDate(2024, 10, 28));
}

void TestCalculationWindow::clipboardHoldsTableAndText() {
    auto w = makeWindow();
    w->show();
    fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), {"15.03.2024=20000"}, QStringList{});
    QApplication::clipboard()->clear();
    QTest::mouseClick(w->findChild<QPushButton*>("btnCopy"), Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasHtml());
    const QString html = plain(data->html());
    QVERIFY(html.contains("<table"));
    QVERIFY(html.contains("<th>Проценты, руб.</th>"));
    QVERIFY2(html.contains("<tr><td>01.01.2024</td><td>15.03.2024</td><td align=\"right\" "
                           "style=\"text-align:right\">75</td><td align=\"right\" style=\"text-align:right\">"
                           "100 000,00</td>"),
             qPrintable(html));
    QVERIFY(html.contains("<b>Итого</b>"));
    QVERIFY(html.contains("Дата расчёта: 11.12.2026"));
    QVERIFY(data->hasText());
    const QStringList text = plain(data->text()).split('\n');
    QVERIFY(text.contains("С\tПо\tДней\tДолг, руб.\tСтавка, %\tБаза\tПроценты, руб.\tОснование"));
    QVERIFY(text.contains("01.01.2024\t15.03.2024\t75\t100 000,00\t16\t366\t3 278,69\tст. 395 ГК РФ (ред. "
                          "Федерального закона от 03.07.2016 № 315-ФЗ): ключевая ставка Банка России"));
    QVERIFY(text.contains(plain(w->currentReport().sentence)));
}

void TestCalculationWindow::csvSavedAndReadBack() {
    {
        // The interest table as the CLI prints it, in a file a spreadsheet opens as numbers.
        auto w = makeWindow();
        w->show();
        const QStringList payments{"15.03.2024=20000", "01.10.2024=30000"};
        fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), payments, QStringList{});
        QTemporaryDir out;
        const QString path = out.filePath("interest.csv");
        m_prompts.setNextFileName(path);
        QTest::mouseClick(w->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        const int head = int(lines.indexOf("С;По;Дней;Долг, руб.;Ставка, %;База;Проценты, руб.;Основание"));
        QVERIFY(head > 0);
        const CliRun cli = runCli({"--db", m_db->path(), "interest", "--principal", "100000", "--from", "01.01.2024",
                                   "--to", "31.12.2024", "--payment", payments[0], "--payment", payments[1]});
        const QStringList expected = cliLines(cli);
        QCOMPARE(lines.mid(head + 1, int(expected.size())), expected);
        QVERIFY(lines.contains("Сумма долга;100" + QString(QChar(0x00A0)) + "000,00 руб."));
    }
    m_prompts.clear();
    auto w = makeWindow();
    w->show();
    buildChart(*w, "JPY", QDate(2024, 12, 1), QDate(2024, 12, 31));
    QTemporaryDir out;
    const QString path = out.filePath("chart.csv");
    m_prompts.setNextFileName(path);
    QTest::mouseClick(w->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::SaveFile).size(), 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    const int head = int(lines.indexOf("Дата;Значение"));
    QVERIFY(head > 0);
    QCOMPARE(lines.mid(head + 1, 3), (QStringList{"26.12.2024;0,651234", "27.12.2024;0,66", "28.12.2024;0,645"}));
}

void TestCalculationWindow::htmlSaved() {
    auto w = makeWindow();
    w->show();
    buildChart(*w, "JPY", QDate(2024, 12, 1), QDate(2024, 12, 31));
    QTemporaryDir out;
    const QString path = out.filePath("chart.html");
    m_prompts.setNextFileName(out.filePath("chart")); // no suffix: a CSV file
    w->saveClick();
    QVERIFY(QFile::exists(out.filePath("chart.csv")));
    m_prompts.setNextFileName(path);
    w->saveClick();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("<td>28.12.2024</td><td align=\"right\" style=\"text-align:right\">0,645</td>"));
}

static QString pdfText(const QString& path) {
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    if (!text.waitForFinished(30000))
        return {};
    return plain(QString::fromUtf8(text.readAllStandardOutput())).simplified();
}

void TestCalculationWindow::pdfWrittenWithItsText() {
    auto w = makeWindow();
    w->show();
    fillInterest(*w, "50000", QDate(2024, 10, 1), QDate(2025, 1, 31), {}, QStringList{});
    QTemporaryDir out;
    const QString path = out.filePath("interest.pdf");
    m_prompts.setNextFileName(path);
    QTest::mouseClick(w->findChild<QPushButton*>("btnPdf"), Qt::LeftButton);
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::SaveFile).size(), 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF-"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString content = pdfText(path);
    const CalcReport report = w->currentReport();
    // The title, the inputs, the total, the warning and the date of the calculation are on the page.
    QVERIFY2(content.contains(report.title), qPrintable(content));
    QVERIFY2(content.contains("Сумма долга: 50 000,00 руб."), qPrintable(content));
    QVERIFY2(content.contains("Итого"), qPrintable(content));
    QVERIFY2(content.contains(plain(CalcExport::grouped(report.total[6], RegionalSettings::russian()))),
             qPrintable(content));
    QVERIFY2(content.contains(plain(report.sentence)), qPrintable(content));
    QVERIFY2(content.contains("Ставка в базе известна по 28.10.2024"), qPrintable(content));
    QVERIFY2(content.contains("Дата расчёта: 11.12.2026"), qPrintable(content));

    // The chart goes to its page as a picture under its caption.
    buildChart(*w, "JPY", QDate(2024, 12, 1), QDate(2024, 12, 31));
    const QString chartPath = out.filePath("chart.pdf");
    m_prompts.setNextFileName(chartPath);
    w->pdfClick();
    QVERIFY2(pdfText(chartPath).contains("Период: 01.12.2024 — 31.12.2024"), qPrintable(pdfText(chartPath)));
}

// The words of a PDF with their boxes, in points, as pdftotext -bbox reads them back.
struct PdfWord {
    int page;
    QRectF box;
    QString text;
};

static QList<PdfWord> pdfWords(const QString& path, QSizeF* pageSize) {
    QProcess run;
    run.start("pdftotext", {"-bbox", path, "-"});
    if (!run.waitForFinished(30000))
        return {};
    const QString xml = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression item(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(xml)) {
        if (!m.captured(1).isEmpty()) {
            ++page;
            *pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        words.append({page, QRectF(topLeft, bottomRight), m.captured(7)});
    }
    return words;
}

void TestCalculationWindow::longTableReadsOnA4() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    auto w = makeWindow();
    w->show();
    // 39 payments of 100 roubles every nine days and the rate changes of 2024: more than 40 rows.
    QStringList payments;
    for (int i = 0; i < 39; ++i)
        payments << QDate(2024, 1, 10).addDays(9 * i).toString("dd.MM.yyyy") + "=100";
    fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), payments, QStringList{});
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.texts().join('\n')));
    QVERIFY(w->currentReport().rows.size() >= 40);
    w->findChild<QLineEdit*>("edCalcCase")->setText("Дело № А40-12345/2026, ООО «Альфа» против ООО «Бета»");
    w->findChild<QLineEdit*>("edCalcAuthor")->setText("Иванов И. И.");
    QTemporaryDir out;
    const QString path = out.filePath("long.pdf");
    w->savePdf(path);

    QSizeF page;
    const QList<PdfWord> words = pdfWords(path, &page);
    QVERIFY(!words.isEmpty());
    // A4 in points.
    QCOMPARE(qRound(page.width()), 595);
    QCOMPARE(qRound(page.height()), 842);
    static const QRegularExpression date("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$");
    // The first column: the dates that start a table row, at the left of the cells; the total's caption there too.
    const auto total = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Итого"; });
    QVERIFY(total != words.end());
    const double cellLeft = total->box.left();
    // A period's row: its first two cells are dates (a payment's line across the table starts with one only).
    auto periodRow = [&](const PdfWord& word) {
        return date.match(word.text).hasMatch() && qAbs(word.box.left() - cellLeft) < 0.5 &&
               std::any_of(words.begin(), words.end(), [&](const PdfWord& other) {
                   return other.page == word.page && qAbs(other.box.top() - word.box.top()) < 1 &&
                          other.box.left() > word.box.right() && date.match(other.text).hasMatch();
               });
    };
    int rows = 0;
    for (const PdfWord& word : words) {
        if (!periodRow(word))
            continue;
        ++rows;
        // Body text of a size a court reads, not a screen's pixels on a printer's dots.
        QVERIFY2(word.box.height() >= 9 && word.box.height() <= 13, qPrintable(QString::number(word.box.height())));
        // The row runs across the page: its last word ends beyond the middle.
        double right = 0;
        for (const PdfWord& other : words)
            if (other.page == word.page && qAbs(other.box.top() - word.box.top()) < 1)
                right = std::max(right, other.box.right());
        QVERIFY(right - word.box.left() > page.width() / 2);
    }
    QVERIFY(rows >= 40);
    // The header row again on the second page.
    QVERIFY(
        std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.page == 2 && w.text == "Проценты,"; }));
    QVERIFY(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.page == 2 && periodRow(w); }));
    // The total shares its page with rows of the table above it.
    QVERIFY(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.page == total->page && periodRow(w) && w.box.top() < total->box.top();
    }));
    // The case at the top of the first page, the author on the signature line of the last.
    const QString text = pdfText(path);
    QVERIFY2(text.startsWith("Дело / стороны: Дело № А40-12345/2026"), qPrintable(text.left(200)));
    QVERIFY2(text.contains("Расчёт составил: ____________________ / Иванов И. И. /"), qPrintable(text.right(300)));
    QVERIFY2(text.contains("Источник данных: ключевая ставка (ставка рефинансирования) Банка России; в базе по "
                           "28.10.2024"),
             qPrintable(text));
}

void TestCalculationWindow::printPreviewShowsThePages() {
    auto w = makeWindow();
    w->show();
    fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, QStringList{});
    int pages = -1;
    QString type;
    w->setDialogRunner([&](QDialog& dialog) {
        type = QString::fromLatin1(dialog.metaObject()->className());
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (preview) {
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    });
    w->printClick();
    QCOMPARE(type, QStringLiteral("QPrintPreviewDialog"));
    QCOMPARE(pages, 1);
    QVERIFY(m_prompts.shown.isEmpty());
}

void TestCalculationWindow::nothingToExportIsSaid() {
    auto w = makeWindow();
    w->show();
    w->showTab(CalculationWindow::kChart);
    // A series without records: the chart the tab draws on opening is empty.
    auto* series = w->findChild<QComboBox*>("cbChartSeries");
    series->setCurrentIndex(series->findText("Индекс инфляции, %"));
    w->saveClick();
    QCOMPARE(m_prompts.texts(), QStringList{"Сначала постройте график."});
    QVERIFY(m_prompts.texts(ScriptedPrompts::Kind::SaveFile).isEmpty());
}

void TestCalculationWindow::defaultsFromTheDatabase() {
    // Inflation: the last twelve months the database has (its last is 03.2024), so the first press works.
    m_db->add("price", QDate(2023, 12, 1), "Декабрь 2023", 100.73);
    {
        auto w = makeWindow();
        w->show();
        w->showTab(CalculationWindow::kInflation);
        QCOMPARE(w->findChild<DateField*>("deInflationFrom")->text(), QStringLiteral("04.2023"));
        QCOMPARE(w->findChild<DateField*>("deInflationTo")->text(), QStringLiteral("03.2024"));
    }
    // The chart: the whole series, drawn when the tab opens, and again with a record added by an update.
    auto w = makeWindow();
    w->show();
    auto* series = w->findChild<QComboBox*>("cbChartSeries");
    series->setCurrentIndex(series->findText("Ставка рефинансирования (ключевая ставка), %"));
    SeriesChart* chart = w->chartPage()->chart();
    QVERIFY(chart->points().isEmpty());
    w->showTab(CalculationWindow::kChart);
    QCOMPARE(chart->points().size(), 6);
    QCOMPARE(chart->shownFrom(), QDate(2015, 8, 3));
    QCOMPARE(chart->shownTo(), QDate(2024, 10, 28));
    QCOMPARE(w->findChild<DateField*>("deChartTo")->text(), QStringLiteral("28.10.2024"));
    QVERIFY(m_prompts.shown.isEmpty());
    m_db->add("refin", QDate(2025, 6, 9), 20.0, {});
    w->databaseChanged();
    QTRY_COMPARE(chart->points().size(), 7);
    QCOMPARE(chart->shownTo(), QDate(2025, 6, 9));
    QCOMPARE(w->findChild<DateField*>("deChartTo")->text(), QStringLiteral("09.06.2025"));
    // A range of the user's own stays.
    w->findChild<DateField*>("deChartTo")->setDate(QDate(2024, 12, 31));
    m_db->add("refin", QDate(2025, 7, 28), 18.0, {});
    w->databaseChanged();
    QTRY_COMPARE(chart->points().size(), 8);
    QCOMPARE(chart->shownTo(), QDate(2024, 12, 31));
}

void TestCalculationWindow::savedUnderAProposedName() {
    auto w = makeWindow();
    w->show();
    fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, QStringList{});
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    w->pdfClick();
    QCOMPARE(m_prompts.lastSaveName, documents.filePath("Проценты ст. 395 ГК РФ от 11.12.2026.pdf"));
    w->saveClick();
    QCOMPARE(m_prompts.lastSaveName, documents.filePath("Проценты ст. 395 ГК РФ от 11.12.2026.csv"));
    fillInterest(*w, "100000", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {"--kind", "per-day", "--per-day", "1/300"});
    w->pdfClick();
    QCOMPARE(QFileInfo(m_prompts.lastSaveName).fileName(), QStringLiteral("Неустойка 1-300 ставки от 11.12.2026.pdf"));
}

void TestCalculationWindow::helpPageOnF1() {
    auto w = makeWindow();
    QStringList asked;
    w->setHelpRunner([&](const QString& page) { asked << page; });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->findChild<QLineEdit*>("edPrincipal")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(asked, QStringList{"calculations.html"});
    // The page is one of the help's, in its contents, and the help's menu table lists the menu.
    auto read = [](const QString& name) {
        QFile f(TARVEL_SOURCE_DIR "/help/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QVERIFY(read("calculations.html").contains("<h1>Расчёты</h1>"));
    QVERIFY(read("Vendrick.hhc").contains("value=\"calculations.html\""));
    QVERIFY(read("Vendrick.hhp").contains("calculations.html"));
    QVERIFY(read("index.html").contains("<tr><td>Расчёты</td>"));
}

void TestCalculationWindow::sizeAndInputsRemembered() {
    {
        auto w = makeWindow();
        w->show();
        buildChart(*w, "refin", QDate(2020, 3, 4), QDate(2024, 5, 6));
        w->resize(720, 530);
        w->close();
    }
    auto w = makeWindow();
    QCOMPARE(w->size(), QSize(720, 530));
    QCOMPARE(w->currentTab(), int(CalculationWindow::kChart));
    QCOMPARE(w->findChild<DateField*>("deChartFrom")->date(), QDate(2020, 3, 4));
    QCOMPARE(w->findChild<DateField*>("deChartTo")->date(), QDate(2024, 5, 6));
    QVERIFY(w->findChild<QComboBox*>("cbChartSeries")->currentText().startsWith("Ставка рефинансирования"));
}

void TestCalculationWindow::interestInputsRemembered() {
    {
        auto w = makeWindow();
        fillInterest(*w, "12 345,67", QDate(2024, 2, 3), QDate(2024, 8, 9), {"04.05.2024=100", "06.07.2024=200,5"},
                     {"--kind", "per-day", "--per-day", "1/200", "--debt", "01.03.2024=500", "--moratorium"});
        w->saveInputs();
    }
    auto w = makeWindow();
    QCOMPARE(w->findChild<QLineEdit*>("edPrincipal")->text(), QStringLiteral("12 345,67"));
    QCOMPARE(w->findChild<DateField*>("deInterestFrom")->date(), QDate(2024, 2, 3));
    QCOMPARE(w->findChild<DateField*>("deInterestTo")->date(), QDate(2024, 8, 9));
    QCOMPARE(w->interestPage()->kind(), InterestKind::PerDay);
    QCOMPARE(w->findChild<QLineEdit*>("edPerDay")->text(), QStringLiteral("1/200"));
    const InterestRequest r = w->interestPage()->request();
    QCOMPARE(r.perDayDivisor, 200);
    QVERIFY(r.moratorium);
    QCOMPARE(r.debts.size(), 1);
    QCOMPARE(r.debts[0].first, QDate(2024, 3, 1));
    QCOMPARE(r.debts[0].amount.kopecks(), 50000);
    QCOMPARE(r.payments.size(), 2);
    QCOMPARE(r.payments[1].date, QDate(2024, 7, 6));
    QCOMPARE(r.payments[1].amount.kopecks(), 20050);
}

QTEST_MAIN(TestCalculationWindow)
#include "tst_calculationwindow.moc"
