#include "ui/calc/CalcInterestPage.h"

#include "calc/CalcText.h"
#include "common/Clock.h"
#include "ui/calc/CalcInputs.h"

#include <algorithm>

// The interest tab's result as a document: the kind and its act, the inputs, a row per period with its legal
// basis, each further debt and each payment as a line at its date.
namespace {
struct KindText {
    QString basis;    // the act, in words
    QString fileStem; // the start of a proposed file name
    QString noun;     // what the sentence says is due, and its verb
    QString verb;
};

KindText kindText(InterestKind kind, int perDay) {
    switch (kind) {
    case InterestKind::Civil:
        return {QStringLiteral("статья 395 Гражданского кодекса Российской Федерации"),
                QStringLiteral("Проценты ст. 395 ГК РФ"), QStringLiteral("Проценты"), QStringLiteral("составляют")};
    case InterestKind::Wages:
        return {QStringLiteral("статья 236 Трудового кодекса Российской Федерации"),
                QStringLiteral("Компенсация ст. 236 ТК РФ"), QStringLiteral("Компенсация за задержку выплат"),
                QStringLiteral("составляет")};
    case InterestKind::Housing:
        return {QStringLiteral("часть 14 статьи 155 Жилищного кодекса Российской Федерации"),
                QStringLiteral("Пени ч. 14 ст. 155 ЖК РФ"), QStringLiteral("Пени"), QStringLiteral("составляют")};
    case InterestKind::TaxPerson:
        return {QStringLiteral("статья 75 Налогового кодекса Российской Федерации (физическое лицо)"),
                QStringLiteral("Пени ст. 75 НК РФ физическое лицо"), QStringLiteral("Пени"),
                QStringLiteral("составляют")};
    case InterestKind::TaxOrg:
        return {QStringLiteral("статья 75 Налогового кодекса Российской Федерации (организация)"),
                QStringLiteral("Пени ст. 75 НК РФ организация"), QStringLiteral("Пени"), QStringLiteral("составляют")};
    case InterestKind::PerDay:
        break;
    }
    return {
        QStringLiteral("неустойка в размере 1/%1 ключевой ставки Банка России за каждый день просрочки").arg(perDay),
        QStringLiteral("Неустойка 1-%1 ставки").arg(perDay), QStringLiteral("Неустойка"), QStringLiteral("составляет")};
}

QString datedAmounts(const QList<QPair<QDate, Money>>& list, const RegionalSettings& regional) {
    QStringList parts;
    for (const auto& [date, amount] : list)
        parts << regional.formatDate(date) + QStringLiteral(" — ") + CalcInputs::moneyText(amount, regional) +
                     QStringLiteral(" руб.");
    return parts.join(QStringLiteral("; "));
}
} // namespace

CalcReport CalcInterestPage::makeReport(const InterestRequest& request, const InterestResult& result) const {
    const QChar dec = m_regional.decimalSeparator;
    const InterestKind k = request.effectiveKind();
    const KindText text = kindText(k, request.perDayDivisor);
    CalcReport report;
    QString name;
    for (const auto& [caption, kind] : kinds())
        if (kind == k)
            name = caption;
    if (k == InterestKind::PerDay)
        name = QStringLiteral("Неустойка 1/%1 ставки в день").arg(request.perDayDivisor);
    report.title = QStringLiteral("Расчёт: ") + name;
    report.basis = text.basis;
    report.fileStem = text.fileStem;
    const QString period =
        QStringLiteral("с %1 по %2").arg(m_regional.formatDate(request.first), m_regional.formatDate(request.last));
    report.inputs.append({QStringLiteral("Сумма долга"),
                          CalcInputs::moneyText(request.principal, m_regional) + QStringLiteral(" руб.")});
    report.inputs.append({QStringLiteral("Период просрочки"), period + QStringLiteral(" включительно")});
    QList<QPair<QDate, Money>> debts, payments;
    for (const InterestDebt& d : request.debts)
        debts.append({d.first, d.amount});
    for (const InterestPayment& p : request.payments)
        payments.append({p.date, p.amount});
    auto byDate = [](const QPair<QDate, Money>& a, const QPair<QDate, Money>& b) { return a.first < b.first; };
    std::stable_sort(debts.begin(), debts.end(), byDate);
    std::stable_sort(payments.begin(), payments.end(), byDate);
    if (!debts.isEmpty())
        report.inputs.append(
            {QStringLiteral("Другие долги (начало просрочки — сумма)"), datedAmounts(debts, m_regional)});
    if (!payments.isEmpty())
        report.inputs.append({QStringLiteral("Платежи в погашение"), datedAmounts(payments, m_regional)});
    if (request.moratorium)
        report.inputs.append({QStringLiteral("Мораторий"),
                              QStringLiteral("01.04.2022–01.10.2022 без начисления на долги, просроченные до него")});
    if (!request.district.isEmpty())
        report.inputs.append({QStringLiteral("Федеральный округ кредитора"), request.district});
    if (request.rateOn.isValid())
        report.inputs.append({QStringLiteral("Ставка до 01.06.2015 на дату"), m_regional.formatDate(request.rateOn)});
    if (request.actualYear)
        report.inputs.append({QStringLiteral("Год до 01.06.2015"), QStringLiteral("фактические 365/366 дней")});

    report.columns = {QStringLiteral("С"),
                      QStringLiteral("По"),
                      QStringLiteral("Дней"),
                      QStringLiteral("Долг, руб."),
                      QStringLiteral("Ставка, %"),
                      QStringLiteral("База"),
                      k == InterestKind::Civil ? QStringLiteral("Проценты, руб.") : QStringLiteral("Начислено, руб."),
                      QStringLiteral("Основание")};
    report.numeric = {false, false, true, true, true, false, true, false};
    for (const InterestPeriod& p : result.periods)
        report.rows.append({m_regional.formatDate(p.from), m_regional.formatDate(p.to), QString::number(p.days),
                            p.debt.toText(dec), formatFixed4(p.rate, dec), p.basisText(), p.interest.toText(dec),
                            p.rule});
    // Each further debt and each payment at its date in the document's table: a debt before the first period
    // from its first day, a payment before the first period after it.
    auto before = [&](QDate day, bool inclusive) {
        int row = 0;
        while (row < result.periods.size() &&
               (inclusive ? result.periods[row].from < day : result.periods[row].from <= day))
            ++row;
        return row;
    };
    QList<QPair<int, QString>> notes;
    for (const auto& [date, amount] : debts)
        notes.append(
            {before(date, true), QStringLiteral("%1 — начало просрочки долга %2 руб.")
                                     .arg(m_regional.formatDate(date), CalcInputs::moneyText(amount, m_regional))});
    for (const auto& [date, amount] : payments)
        notes.append(
            {before(date, false), QStringLiteral("%1 — платёж %2 руб.")
                                      .arg(m_regional.formatDate(date), CalcInputs::moneyText(amount, m_regional))});
    std::stable_sort(notes.begin(), notes.end(),
                     [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a.first < b.first; });
    report.rowNotes = notes;
    report.total = {
        QStringLiteral("Итого"),  QString(), QString::number(result.totalDays), QString(), QString(), QString(),
        result.total.toText(dec), QString()};
    report.warnings = result.warnings + result.reports;
    Money owed = request.principal;
    for (const InterestDebt& d : request.debts)
        owed = owed + d.amount;
    report.sentence =
        QStringLiteral("%1 за период %2 на сумму %3 %4 руб. %5 %6 руб.")
            .arg(text.noun, period, debts.isEmpty() ? QStringLiteral("долга") : QStringLiteral("долгов"),
                 CalcInputs::moneyText(owed, m_regional), text.verb, CalcInputs::moneyText(result.total, m_regional));
    report.calculatedOn = m_clock.today();
    return report;
}
