#pragma once

#include "calc/Money.h"
#include "common/RegionalSettings.h"
#include "ui/calc/DateField.h"

#include <QDate>
#include <QString>

#include <functional>

class Prompts;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the tabs of the calculations window share for their inputs.
namespace CalcInputs {
// A date field that keeps what was typed; `caption` names it in messages.
DateField* dateField(const char* name, const QString& caption, QWidget* parent,
                     DateField::Precision precision = DateField::Precision::Day);
// An amount as typed: digit groups (spaces, the regional thousands separator) allowed, the decimal comma or
// point. AppError naming the field when it is no amount of at most two places (`currency`: the unit the
// message names, roubles when empty), or one beyond what the calculation holds. `positive`: zero and less are
// refused too.
Money readMoney(const QString& text, const QString& field, const RegionalSettings& regional, bool positive,
                const QString& currency = QString());
// An amount with its digits grouped: "100 000,00".
QString moneyText(Money amount, const RegionalSettings& regional);
// A date as the settings keep it, and back (invalid when missing).
QString dateKey(QDate date);
QDate dateFromKey(const QString& text);

// A tab's layout: its inputs with the calculate button at their right, the result below taking the height.
void layOutPage(QWidget* page, QFormLayout* inputs, QPushButton* calculate, QWidget* result);
// The button and Enter in `field` run `calculation`; its refusal is shown, never thrown into the event loop.
void connectCalculation(QWidget* page, Prompts& prompts, QPushButton* calculate, QLineEdit* field,
                        std::function<void()> calculation);
} // namespace CalcInputs
