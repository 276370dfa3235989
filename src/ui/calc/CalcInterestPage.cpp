#include "ui/calc/CalcInterestPage.h"

#include "calc/DistrictRates.h"
#include "calc/SeriesHistory.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "common/Settings.h"
#include "shell/AppPaths.h"
#include "ui/calc/CalcInputs.h"
#include "ui/calc/CalcResultView.h"
#include "ui/calc/DatedAmountsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// The day from which Art. 395 of the Civil Code takes the key rate; the days before it have options.
const QDate kKeyRateDay(2016, 8, 1);

// The settings' form of a kind; the numbers are the ones earlier versions stored for the basis.
QString basisKey(InterestKind kind, int perDay) {
    switch (kind) {
    case InterestKind::Civil:
        return QStringLiteral("395");
    case InterestKind::Wages:
        return QStringLiteral("150");
    case InterestKind::PerDay:
        return QString::number(perDay > 0 ? perDay : 300);
    default:
        return InterestKindCode(kind);
    }
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A table with its add and remove buttons beside it.
QWidget* tableWithButtons(DatedAmountsTable* table, QPushButton* add, QPushButton* remove, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(table, 1);
    row->addLayout(buttons);
    return box;
}
} // namespace

QList<QPair<QString, InterestKind>> CalcInterestPage::kinds() {
    return {{QStringLiteral("Проценты по ст. 395 ГК РФ"), InterestKind::Civil},
            {QStringLiteral("Компенсация за задержку зарплаты (ст. 236 ТК РФ)"), InterestKind::Wages},
            {QStringLiteral("Пени за жилищно-коммунальные услуги (ч. 14 ст. 155 ЖК РФ)"), InterestKind::Housing},
            {QStringLiteral("Пени по налогам: физическое лицо (ст. 75 НК РФ)"), InterestKind::TaxPerson},
            {QStringLiteral("Пени по налогам: организация (ст. 75 НК РФ)"), InterestKind::TaxOrg},
            {QStringLiteral("Неустойка 1/N ставки в день"), InterestKind::PerDay}};
}

CalcInterestPage::CalcInterestPage(const CalcServices& services, QWidget* parent)
    : QWidget(parent), m_db(services.db), m_prompts(services.prompts), m_clock(services.clock),
      m_regional(services.regional), m_districtFile(AppPaths::findResource(QStringLiteral("data/district-rates.csv"))) {
    setObjectName(QStringLiteral("pageInterest"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cbKind"));
    for (const auto& [name, kind] : kinds())
        m_kind->addItem(name, int(kind));
    m_perDay = new QLineEdit(QStringLiteral("1/300"), this);
    m_perDay->setObjectName(QStringLiteral("edPerDay"));
    m_perDay->setToolTip(QStringLiteral("Доля ставки за каждый день просрочки в виде 1/N, например 1/300"));
    m_perDay->setMaximumWidth(120);
    m_perDayLabel = new QLabel(QStringLiteral("Доля ставки в день:"), this);
    m_principal = new QLineEdit(this);
    m_principal->setObjectName(QStringLiteral("edPrincipal"));
    m_principal->setPlaceholderText(QStringLiteral("например, 100000,00"));
    m_first = CalcInputs::dateField("deInterestFrom", QStringLiteral("Период просрочки, с"), this);
    m_last = CalcInputs::dateField("deInterestTo", QStringLiteral("Период просрочки, по"), this);
    const QDate today = m_clock.today();
    m_first->setDate(QDate(today.year(), 1, 1));
    m_last->setDate(today);
    m_moratorium = new QCheckBox(QStringLiteral("мораторий 01.04.2022–01.10.2022"), this);
    m_moratorium->setObjectName(QStringLiteral("cbMoratorium"));
    m_moratorium->setToolTip(QStringLiteral("Постановление Правительства РФ от 28.03.2022 № 497: в эти дни не "
                                            "начислять на долги, просроченные до 01.04.2022"));

    m_early = new QGroupBox(QStringLiteral("Дни до 01.08.2016 (ст. 395 ГК РФ)"), this);
    m_early->setObjectName(QStringLiteral("gbBefore2016"));
    m_district = new QComboBox(m_early);
    m_district->setObjectName(QStringLiteral("cbDistrict"));
    m_district->addItem(QStringLiteral("— не выбран —"), QString());
    for (const QString& d : DistrictRates::allDistricts())
        m_district->addItem(d, d);
    m_rateOn = CalcInputs::dateField("deRateOn", QStringLiteral("Ставка рефинансирования на дату"), m_early);
    m_rateOn->setToolTip(QStringLiteral("Для дней до 01.06.2015 — единая ставка на эту дату; пусто — на последний "
                                        "день периода"));
    m_actualYear = new QCheckBox(QStringLiteral("год 365/366 дней, а не 360"), m_early);
    m_actualYear->setObjectName(QStringLiteral("cbActualYear"));
    auto* early = new QGridLayout(m_early);
    early->addWidget(new QLabel(QStringLiteral("Округ кредитора (06.2015–07.2016):"), m_early), 0, 0);
    early->addWidget(m_district, 0, 1, 1, 2);
    early->addWidget(new QLabel(QStringLiteral("Ставка на дату (до 01.06.2015):"), m_early), 1, 0);
    early->addWidget(m_rateOn, 1, 1);
    early->addWidget(m_actualYear, 1, 2);
    early->setColumnStretch(2, 1);

    m_debts = new DatedAmountsTable("tblDebts", "deDebtDate", QStringLiteral("Начало просрочки"),
                                    QStringLiteral("Долг"), m_regional, this);
    m_debts->setToolTip(QStringLiteral("Долги сверх основного, каждый со своим первым днём просрочки"));
    m_payments = new DatedAmountsTable("tblPayments", "dePaymentDate", QStringLiteral("Дата платежа"),
                                       QStringLiteral("Платёж"), m_regional, this);
    auto* addDebt = button(QStringLiteral("Добавить долг"), "btnAddDebt", this);
    auto* removeDebt = button(QStringLiteral("Удалить долг"), "btnDelDebt", this);
    auto* add = button(QStringLiteral("Добавить платёж"), "btnAddPayment", this);
    auto* remove = button(QStringLiteral("Удалить платёж"), "btnDelPayment", this);
    auto* calc = button(QStringLiteral("Рассчитать"), "btnInterestCalc", this);
    calc->setDefault(true);
    m_result = new CalcResultView(m_regional, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Вид расчёта:"), m_kind);
    form->addRow(m_perDayLabel, m_perDay);
    form->addRow(QStringLiteral("Сумма долга, руб.:"), m_principal);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("с"), this));
    dates->addWidget(m_first);
    dates->addWidget(new QLabel(QStringLiteral("по"), this));
    dates->addWidget(m_last);
    dates->addWidget(new QLabel(QStringLiteral("(включительно)"), this));
    dates->addStretch(1);
    form->addRow(QStringLiteral("Период просрочки:"), dates);
    form->addRow(QString(), m_moratorium);
    form->addRow(m_early);
    auto* tables = new QHBoxLayout;
    auto* debtColumn = new QVBoxLayout;
    debtColumn->addWidget(new QLabel(QStringLiteral("Другие долги:"), this));
    debtColumn->addWidget(tableWithButtons(m_debts, addDebt, removeDebt, this));
    auto* paymentColumn = new QVBoxLayout;
    paymentColumn->addWidget(new QLabel(QStringLiteral("Платежи в погашение:"), this));
    paymentColumn->addWidget(tableWithButtons(m_payments, add, remove, this));
    tables->addLayout(debtColumn);
    tables->addLayout(paymentColumn);
    form->addRow(tables);
    for (DatedAmountsTable* table : {m_debts, m_payments}) {
        table->setMinimumHeight(76);
        table->setMaximumHeight(120); // the result below gets the room
    }

    CalcInputs::layOutPage(this, form, calc, m_result);

    connect(addDebt, &QPushButton::clicked, this, [this] { m_debts->addAndEdit(m_first->date()); });
    connect(removeDebt, &QPushButton::clicked, m_debts, &DatedAmountsTable::removeCurrent);
    connect(add, &QPushButton::clicked, this, [this] { m_payments->addAndEdit(m_last->date()); });
    connect(remove, &QPushButton::clicked, this, &CalcInterestPage::removePayment);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CalcInterestPage::updateOptions);
    connect(m_first, &QLineEdit::textChanged, this, &CalcInterestPage::updateOptions);
    connect(m_debts, &DatedAmountsTable::rowsChanged, this, &CalcInterestPage::updateOptions);
    CalcInputs::connectCalculation(this, m_prompts, calc, m_principal, [this] { calculate(); });
    updateOptions();
}

QTableWidget* CalcInterestPage::payments() const {
    return m_payments;
}

QTableWidget* CalcInterestPage::debts() const {
    return m_debts;
}

void CalcInterestPage::setKind(InterestKind kind) {
    m_kind->setCurrentIndex(m_kind->findData(int(kind)));
}

InterestKind CalcInterestPage::kind() const {
    return InterestKind(m_kind->currentData().toInt());
}

void CalcInterestPage::addPayment(QDate date, const QString& amount) {
    m_payments->addRow(date, amount);
}

void CalcInterestPage::addDebt(QDate date, const QString& amount) {
    m_debts->addRow(date, amount);
}

void CalcInterestPage::removePayment() {
    m_payments->removeCurrent();
}

QDate CalcInterestPage::earliestDay() const {
    QDate earliest = m_first->date();
    for (int row = 0; row < m_debts->rowCount(); ++row) {
        const QDate d = m_debts->item(row, 0)->data(Qt::EditRole).toDate();
        if (d.isValid() && (!earliest.isValid() || d < earliest))
            earliest = d;
    }
    return earliest;
}

void CalcInterestPage::updateOptions() {
    const bool perDay = kind() == InterestKind::PerDay;
    m_perDay->setVisible(perDay);
    m_perDayLabel->setVisible(perDay);
    const bool early = reachesEarlyDays();
    if (early == m_early->isVisibleTo(this))
        return;
    m_early->setVisible(early);
    // The window grows rather than squeezing the inputs when the options appear.
    if (QWidget* w = window(); w && w->isVisible() && w->layout()) {
        w->layout()->activate();
        const int needed = w->minimumSizeHint().height();
        if (w->height() < needed)
            w->resize(w->width(), needed);
    }
}

bool CalcInterestPage::reachesEarlyDays() const {
    const QDate earliest = earliestDay();
    return kind() == InterestKind::Civil && earliest.isValid() && earliest < kKeyRateDay;
}

int CalcInterestPage::perDayDivisor() const {
    if (kind() != InterestKind::PerDay)
        return 0;
    const QString text = m_perDay->text().trimmed();
    static const QRegularExpression fraction(QStringLiteral("^1\\s*/\\s*(\\d{1,6})$"));
    const QRegularExpressionMatch m = fraction.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (n < 1)
        throw AppError(QStringLiteral("Доля ставки в день: «%1» — впишите долю в виде 1/N с целым N больше нуля, "
                                      "например 1/300.")
                           .arg(text));
    return n;
}

InterestRequest CalcInterestPage::request() const {
    InterestRequest r;
    r.kind = kind();
    r.principal = CalcInputs::readMoney(m_principal->text(), QStringLiteral("Сумма долга"), m_regional, false);
    r.first = m_first->checkedDate();
    r.last = m_last->checkedDate();
    r.perDayDivisor = perDayDivisor();
    for (const DatedAmountsTable::Row& row : m_debts->rows())
        r.debts.append({row.date, row.amount});
    for (const DatedAmountsTable::Row& row : m_payments->rows())
        r.payments.append({row.date, row.amount});
    r.moratorium = m_moratorium->isChecked();
    if (reachesEarlyDays()) {
        r.district = m_district->currentData().toString();
        if (!m_rateOn->isBlank())
            r.rateOn = m_rateOn->checkedDate();
        r.actualYear = m_actualYear->isChecked();
    }
    return r;
}

void CalcInterestPage::calculate() {
    m_report = {};
    m_result->clear();
    const InterestRequest r = request();
    const QString fault = interestRequestError(r);
    if (!fault.isEmpty())
        throw AppError(fault);
    // The district rates as shipped, for the days that need them; without a district chosen the calculation says
    // which one to choose, without the file it says the rates are missing.
    std::optional<DistrictRates> districts;
    if (reachesEarlyDays()) {
        try {
            districts = DistrictRates::load(m_districtFile);
        } catch (const AppError&) {
            if (!r.district.isEmpty())
                throw;
        }
    }
    const SeriesHistory rates(m_db, QStringLiteral("refin"), m_regional);
    const InterestResult result = calculateInterest(rates, r, districts ? &*districts : nullptr);
    m_report = makeReport(r, result);
    if (rates.recordCount() > 0)
        m_report.sources = QStringLiteral("ключевая ставка (ставка рефинансирования) Банка России; в базе по ") +
                           m_regional.formatDate(rates.record(0).date());
    m_result->showReport(m_report);
}

void CalcInterestPage::loadInputs(const Settings& settings) {
    m_principal->setText(settings.text(Settings::Key::CalcPrincipal));
    if (const QDate d = CalcInputs::dateFromKey(settings.text(Settings::Key::CalcFrom)); d.isValid())
        m_first->setDate(d);
    if (const QDate d = CalcInputs::dateFromKey(settings.text(Settings::Key::CalcTo)); d.isValid())
        m_last->setDate(d);
    const QString basis = settings.text(Settings::Key::CalcBasis);
    bool number = false;
    const int n = basis.toInt(&number);
    if (basis.isEmpty() || basis == QLatin1String("395"))
        setKind(InterestKind::Civil);
    else if (basis == QLatin1String("150"))
        setKind(InterestKind::Wages);
    else if (number && n > 0) {
        setKind(InterestKind::PerDay);
        m_perDay->setText(QStringLiteral("1/%1").arg(n));
    } else if (const auto k = ParseInterestKind(basis))
        setKind(*k);
    m_debts->loadSettingsText(settings.text(Settings::Key::CalcDebts));
    m_payments->loadSettingsText(settings.text(Settings::Key::CalcPayments));
    m_moratorium->setChecked(settings.number(Settings::Key::CalcMoratorium, 0) == 1);
    const int district = m_district->findData(settings.text(Settings::Key::CalcDistrict));
    m_district->setCurrentIndex(std::max(0, district));
    m_rateOn->setDate(CalcInputs::dateFromKey(settings.text(Settings::Key::CalcRateOn)));
    m_actualYear->setChecked(settings.number(Settings::Key::CalcActualYear, 0) == 1);
    updateOptions();
}

void CalcInterestPage::saveInputs(Settings& settings) const {
    int perDay = 0;
    try {
        perDay = perDayDivisor();
    } catch (const AppError&) {
    }
    settings.setValues({{Settings::Key::CalcPrincipal, m_principal->text()},
                        {Settings::Key::CalcFrom, CalcInputs::dateKey(m_first->date())},
                        {Settings::Key::CalcTo, CalcInputs::dateKey(m_last->date())},
                        {Settings::Key::CalcBasis, basisKey(kind(), perDay)},
                        {Settings::Key::CalcDebts, m_debts->settingsText()},
                        {Settings::Key::CalcPayments, m_payments->settingsText()},
                        {Settings::Key::CalcMoratorium, m_moratorium->isChecked() ? 1 : 0},
                        {Settings::Key::CalcDistrict, m_district->currentData().toString()},
                        {Settings::Key::CalcRateOn, CalcInputs::dateKey(m_rateOn->date())},
                        {Settings::Key::CalcActualYear, m_actualYear->isChecked() ? 1 : 0}});
}
