#include "DistrictRates.h"

#include "common/AppError.h"
#include "common/NumberText.h"

#include <QFile>

#include <algorithm>

DistrictRates DistrictRates::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("Не удалось прочитать файл ставок по вкладам «%1»: %2.").arg(path, file.errorString()));
    return parse(file.readAll(), path);
}

DistrictRates DistrictRates::parse(const QByteArray& csv, const QString& origin) {
    DistrictRates rates;
    const QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        const QString district = fields.size() == 3 ? canonicalName(fields[0].trimmed()) : QString();
        const QDate day = fields.size() == 3 ? QDate::fromString(fields[1].trimmed(), Qt::ISODate) : QDate();
        const auto number = fields.size() == 3 ? parseDecimal(fields[2].trimmed(), QLatin1Char('.')) : std::nullopt;
        const auto rate = number ? Fixed4::fromDecimal(*number) : std::nullopt;
        if (district.isEmpty() || !day.isValid() || !rate || rate->count() <= 0)
            throw AppError(QStringLiteral("Файл ставок по вкладам «%1», строка %2: нужно «округ,ГГГГ-ММ-ДД,ставка».")
                               .arg(origin)
                               .arg(i + 1));
        rates.m_rates[district].emplace_back(day, *rate);
    }
    for (auto& [district, list] : rates.m_rates)
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rates;
}

QStringList DistrictRates::allDistricts() {
    return {QStringLiteral("Центральный"),       QStringLiteral("Северо-Западный"), QStringLiteral("Южный"),
            QStringLiteral("Северо-Кавказский"), QStringLiteral("Приволжский"),     QStringLiteral("Уральский"),
            QStringLiteral("Сибирский"),         QStringLiteral("Дальневосточный"), QStringLiteral("Крымский")};
}

QString DistrictRates::canonicalName(const QString& name) {
    for (const QString& d : allDistricts()) {
        if (d.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return d;
    }
    return QString();
}

QStringList DistrictRates::shippedDistricts() const {
    QStringList shipped;
    for (const QString& d : allDistricts()) {
        if (m_rates.count(d))
            shipped.append(d);
    }
    return shipped;
}

std::optional<Fixed4> DistrictRates::rateOn(const QString& district, QDate day) const {
    const auto it = m_rates.find(district);
    if (it == m_rates.end())
        return std::nullopt;
    std::optional<Fixed4> rate;
    for (const auto& [from, value] : it->second) {
        if (from > day)
            break;
        rate = value;
    }
    return rate;
}
