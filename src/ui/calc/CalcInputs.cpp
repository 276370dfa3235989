#include "ui/calc/CalcInputs.h"

#include "common/AppError.h"
#include "common/Prompts.h"
#include "ui/calc/CalcReport.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace CalcInputs {

DateField* dateField(const char* name, const QString& caption, QWidget* parent, DateField::Precision precision) {
    auto* field = new DateField(caption, precision, parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

Money readMoney(const QString& text, const QString& field, const RegionalSettings& regional, bool positive,
                const QString& currency) {
    QString plain = text;
    plain.remove(QLatin1Char(' '));
    plain.remove(QChar(0x00A0));
    plain.remove(QChar(0x202F));
    const QChar grouping = regional.thousandsSeparator;
    if (grouping != regional.decimalSeparator && !grouping.isSpace() && grouping != QLatin1Char('.') &&
        grouping != QLatin1Char(','))
        plain.remove(grouping);
    // Either mark stands for the decimal separator: a number typed on an English keyboard is the same amount.
    static const QRegularExpression form(QStringLiteral("^[-+]?\\d+(?:[.,](\\d+))?$"));
    const QRegularExpressionMatch m = form.match(plain);
    if (!m.hasMatch() || m.captured(1).size() > 2)
        throw AppError(
            QStringLiteral("%1: «%2» — не сумма в %3 (не более двух знаков после запятой).")
                .arg(field, text.trimmed(), currency.isEmpty() ? QStringLiteral("рублях и копейках") : currency));
    plain.replace(QLatin1Char('.'), regional.decimalSeparator);
    plain.replace(QLatin1Char(','), regional.decimalSeparator);
    const std::optional<Money> amount = Money::parse(plain, regional.decimalSeparator);
    if (!amount)
        throw AppError(QStringLiteral("%1: «%2» — слишком большая сумма для расчёта.").arg(field, text.trimmed()));
    if (positive && amount->kopecks() <= 0)
        throw AppError(QStringLiteral("%1 должна быть больше нуля.").arg(field));
    return *amount;
}

QString moneyText(Money amount, const RegionalSettings& regional) {
    return CalcExport::grouped(amount.toText(regional.decimalSeparator), regional);
}

QString dateKey(QDate date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate dateFromKey(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

void layOutPage(QWidget* page, QFormLayout* inputs, QPushButton* calculate, QWidget* result) {
    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    auto* calcColumn = new QVBoxLayout;
    calcColumn->addWidget(calculate);
    calcColumn->addStretch(1);
    top->addLayout(calcColumn);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(result, 1);
}

void connectCalculation(QWidget* page, Prompts& prompts, QPushButton* calculate, QLineEdit* field,
                        std::function<void()> calculation) {
    auto guarded = [&prompts, calculation = std::move(calculation)] {
        try {
            calculation();
        } catch (const AppError& e) {
            prompts.message(e.text());
        }
    };
    QObject::connect(calculate, &QPushButton::clicked, page, guarded);
    QObject::connect(field, &QLineEdit::returnPressed, page, guarded);
}

} // namespace CalcInputs
