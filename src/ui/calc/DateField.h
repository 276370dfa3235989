#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date of the calculations window as typed: a fixed mask "ДД.ММ.ГГГГ" (or "ММ.ГГГГ" for a month), never
// corrected behind the user's back. A day that does not exist (31.02.2024) stays in the field as typed, is
// marked, and is refused with a message naming the field when the date is used. A calendar beside the text.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    enum class Precision { Day, Month };

    // `caption`: the field's name in messages («Период просрочки, с»).
    DateField(const QString& caption, Precision precision, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    Precision precision() const { return m_precision; }
    QString displayFormat() const;

    // Writes the date (the first of its month for months); an invalid date empties the field.
    void setDate(QDate date);
    // The date typed; invalid while the text is incomplete or no real day.
    QDate date() const;
    // The date typed; throws AppError naming the field when it is incomplete or impossible.
    QDate checkedDate() const;
    // No digit typed.
    bool isBlank() const;
    // What is wrong with the text, as said to the user; empty for a real date.
    QString fault() const;
    // The same for any text in the field's form; `date` receives the date when there is no fault.
    static QString check(const QString& caption, const QString& text, Precision precision, QDate* date = nullptr);

    bool calendarPopup() const { return true; }
    // The calendar, open after showCalendar().
    QCalendarWidget* calendar() const { return m_calendar; }
    void showCalendar();

signals:
    void dateChanged(QDate date);

private:
    void markFault();

    QString m_caption;
    Precision m_precision;
    QCalendarWidget* m_calendar = nullptr;
};
