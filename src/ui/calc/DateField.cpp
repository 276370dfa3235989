#include "ui/calc/DateField.h"

#include "common/AppError.h"

#include <QAction>
#include <QCalendarWidget>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2999;

// A small page of a calendar, drawn so that it looks the same under every style.
QIcon calendarIcon(const QPalette& palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(palette.color(QPalette::Text));
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, palette.color(QPalette::Highlight));
    for (int y = 8; y <= 12; y += 3)
        for (int x = 3; x <= 11; x += 3)
            p.drawPoint(x, y);
    return QIcon(pixmap);
}
} // namespace

DateField::DateField(const QString& caption, Precision precision, QWidget* parent)
    : QLineEdit(parent), m_caption(caption), m_precision(precision) {
    setInputMask(precision == Precision::Day ? QStringLiteral("00.00.0000;_") : QStringLiteral("00.0000;_"));
    setPlaceholderText(displayFormat());
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40;
    setMinimumWidth(width);
    setMaximumWidth(width + 30);
    QAction* pick = addAction(calendarIcon(palette()), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Выбрать в календаре"));
    connect(pick, &QAction::triggered, this, &DateField::showCalendar);
    connect(this, &QLineEdit::textChanged, this, [this] {
        setStyleSheet(QString());
        setToolTip(QString());
        const QDate d = date();
        if (d.isValid())
            emit dateChanged(d);
    });
    connect(this, &QLineEdit::editingFinished, this, &DateField::markFault);
}

QString DateField::displayFormat() const {
    return m_precision == Precision::Day ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("MM.yyyy");
}

void DateField::setDate(QDate date) {
    if (!date.isValid()) {
        clear();
        return;
    }
    setText(date.toString(displayFormat()));
}

QString DateField::check(const QString& caption, const QString& text, Precision precision, QDate* date) {
    const bool day = precision == Precision::Day;
    static const QRegularExpression dayForm(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d\\d\\d)$"));
    static const QRegularExpression monthForm(QStringLiteral("^(\\d\\d)\\.(\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = (day ? dayForm : monthForm).match(text.trimmed());
    if (!m.hasMatch())
        return QStringLiteral("%1: «%2» — введите %3 полностью, в виде %4.")
            .arg(caption, text.trimmed(), day ? QStringLiteral("дату") : QStringLiteral("месяц"),
                 day ? QStringLiteral("ДД.ММ.ГГГГ") : QStringLiteral("ММ.ГГГГ"));
    const int dd = day ? m.captured(1).toInt() : 1;
    const int mm = m.captured(day ? 2 : 1).toInt();
    const int yyyy = m.captured(day ? 3 : 2).toInt();
    const QDate typed(yyyy, mm, dd);
    if (!typed.isValid())
        return QStringLiteral("%1: «%2» — %3.")
            .arg(caption, text.trimmed(),
                 day ? QStringLiteral("такой даты нет в календаре") : QStringLiteral("такого месяца нет"));
    if (yyyy < kFirstYear || yyyy > kLastYear)
        return QStringLiteral("%1: «%2» — год должен быть от %3 до %4.")
            .arg(caption, text.trimmed())
            .arg(kFirstYear)
            .arg(kLastYear);
    if (date)
        *date = typed;
    return QString();
}

QString DateField::fault() const {
    return check(m_caption, displayText(), m_precision);
}

QDate DateField::date() const {
    QDate typed;
    check(m_caption, text(), m_precision, &typed);
    return typed;
}

bool DateField::isBlank() const {
    return !text().contains(QRegularExpression(QStringLiteral("\\d")));
}

QDate DateField::checkedDate() const {
    const QString wrong = fault();
    if (!wrong.isEmpty())
        throw AppError(wrong);
    return date();
}

void DateField::markFault() {
    const QString wrong = isBlank() ? QString() : fault();
    setStyleSheet(wrong.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #fde3e1; }"));
    setToolTip(wrong);
}

void DateField::showCalendar() {
    if (!m_calendar) {
        auto* popup = new QWidget(this, Qt::Popup);
        popup->setObjectName(QStringLiteral("calendarPopup"));
        m_calendar = new QCalendarWidget(popup);
        m_calendar->setGridVisible(true);
        m_calendar->setMinimumDate(QDate(kFirstYear, 1, 1));
        m_calendar->setMaximumDate(QDate(kLastYear, 12, 31));
        auto* layout = new QVBoxLayout(popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this, popup](QDate picked) {
            popup->hide();
            setDate(m_precision == Precision::Day ? picked : QDate(picked.year(), picked.month(), 1));
            setFocus();
            emit editingFinished();
        });
    }
    const QDate shown = date();
    if (shown.isValid())
        m_calendar->setSelectedDate(shown);
    QWidget* popup = m_calendar->parentWidget();
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    m_calendar->setFocus();
}
