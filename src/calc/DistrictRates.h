#pragma once

#include "store/Fixed4.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The average rates of individuals' deposits by federal district that the Bank of Russia published for
// 01.06.2015-31.07.2016, the rate of Art. 395 of the Civil Code in those days. Shipped as a CSV with its
// provenance; only values confirmed in public sources are in it.
class DistrictRates {
public:
    // Lines "district,first day (yyyy-mm-dd),rate (dot decimal)" after a header line. Throws AppError naming
    // the file and the line of a fault.
    static DistrictRates load(const QString& path);
    static DistrictRates parse(const QByteArray& csv, const QString& origin);

    // The federal districts of those years, as the data names them.
    static QStringList allDistricts();
    // The district of allDistricts() that `name` names, case-insensitive; empty when none.
    static QString canonicalName(const QString& name);

    // Districts with rates in the data, in the order of allDistricts().
    QStringList shippedDistricts() const;
    // The rate in force on `day` for a canonical district name; nothing without one.
    std::optional<Fixed4> rateOn(const QString& district, QDate day) const;

private:
    std::map<QString, std::vector<std::pair<QDate, Fixed4>>> m_rates; // each by date, oldest first
};
