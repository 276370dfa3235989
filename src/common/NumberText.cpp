#include "NumberText.h"

#include "AppError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

QStringView trimmedControl(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

namespace {
// The text being read as a number, and how far it has been read.
struct NumberCursor {
    QStringView text;
    qsizetype at = 0;

    bool atEnd() const { return at == text.size(); }
    bool atDigit() const { return !atEnd() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); }
    bool takeEither(char a, char b) {
        if (atEnd() || (text[at] != QLatin1Char(a) && text[at] != QLatin1Char(b)))
            return false;
        ++at;
        return true;
    }
    // Takes a sign if one comes next; whether it was a minus.
    bool takeMinus() {
        const bool minus = !atEnd() && text[at] == QLatin1Char('-');
        takeEither('+', '-');
        return minus;
    }
};

struct Mantissa {
    std::string digits; // as written, zeros included
    int fractionDigits = 0;
};

// Digits with at most one decimal separator among them; nothing without a digit.
std::optional<Mantissa> readMantissa(NumberCursor& in, QChar decimalSeparator) {
    Mantissa m;
    bool seenSeparator = false;
    for (; !in.atEnd(); ++in.at) {
        if (in.atDigit()) {
            m.digits.push_back(char(in.text[in.at].unicode()));
            if (seenSeparator)
                ++m.fractionDigits;
        } else if (in.text[in.at] == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (m.digits.empty())
        return std::nullopt;
    return m;
}

// The exponent after E or e, signed; 0 when none follows, nothing when the E has no digits. Its magnitude stops
// growing at 100000, far beyond any value a double holds.
std::optional<long long> readExponent(NumberCursor& in) {
    if (!in.takeEither('E', 'e'))
        return 0;
    const bool negative = in.takeMinus();
    if (!in.atDigit())
        return std::nullopt;
    long long exponent = 0;
    for (; in.atDigit(); ++in.at) {
        if (exponent < 100000)
            exponent = exponent * 10 + (in.text[in.at].unicode() - '0');
    }
    return negative ? -exponent : exponent;
}

// The digits without leading or trailing zeros and the power of ten they are scaled by; zero has no digits and
// no sign.
DecimalNumber normalised(bool negative, Mantissa m, long long exponent) {
    DecimalNumber d;
    const size_t firstNonZero = m.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return d;
    m.digits.erase(0, firstNonZero);
    long long exp10 = exponent - m.fractionDigits;
    while (m.digits.back() == '0') {
        m.digits.pop_back();
        ++exp10;
    }
    d.negative = negative;
    d.digits = std::move(m.digits);
    d.exponent = int(std::clamp(exp10, -100000LL, 100000LL));
    return d;
}
} // namespace

std::optional<DecimalNumber> parseDecimal(QStringView text, QChar decimalSeparator) {
    NumberCursor in{trimmedControl(text)};
    const bool negative = in.takeMinus();
    std::optional<Mantissa> mantissa = readMantissa(in, decimalSeparator);
    if (!mantissa)
        return std::nullopt;
    const std::optional<long long> exponent = readExponent(in);
    if (!exponent || !in.atEnd())
        return std::nullopt;
    return normalised(negative, std::move(*mantissa), *exponent);
}

double DecimalNumber::toDouble() const {
    if (digits.empty())
        return 0.0;
    std::string s;
    s.reserve(digits.size() + 16);
    if (negative)
        s.push_back('-');
    s += digits;
    s.push_back('e');
    s += std::to_string(exponent);
    double value = 0.0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow gives zero, overflow infinity, as the hardware would.
        return exponent < 0
                   ? (negative ? -0.0 : 0.0)
                   : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    }
    return value;
}

static std::optional<qint64> digitsToInt(const std::string& digits, size_t count, int trailingZeros) {
    // value = first `count` digits followed by trailingZeros zeros
    qint64 v = 0;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 limit = max / 10;
    for (size_t k = 0; k < count; ++k) {
        const int digit = digits[k] - '0';
        if (v > (max - digit) / 10)
            return std::nullopt;
        v = v * 10 + digit;
    }
    for (int k = 0; k < trailingZeros; ++k) {
        if (v > limit)
            return std::nullopt;
        v *= 10;
    }
    return v;
}

std::optional<qint64> DecimalNumber::toTenThousandths() const {
    if (digits.empty())
        return 0;
    const long long shift = static_cast<long long>(exponent) + 4; // value x 10^4 = digits x 10^shift
    std::optional<qint64> whole;
    bool roundUp = false;
    if (shift >= 0) {
        if (shift > 19)
            return std::nullopt;
        whole = digitsToInt(digits, digits.size(), int(shift));
    } else {
        const long long drop = -shift; // digits below the unit of ten-thousandths
        if (drop > static_cast<long long>(digits.size())) {
            whole = 0; // below half a unit: the first dropped digit would be a leading zero
        } else {
            const size_t keep = digits.size() - size_t(drop);
            whole = digitsToInt(digits, keep, 0);
            if (!whole)
                return std::nullopt;
            const char first = digits[keep];
            const bool restNonZero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
            if (first > '5' || (first == '5' && restNonZero))
                roundUp = true;
            else if (first == '5' && !restNonZero)
                roundUp = (*whole % 2) != 0; // tie: to even
        }
    }
    if (!whole)
        return std::nullopt;
    qint64 v = *whole;
    if (roundUp) {
        if (v == std::numeric_limits<qint64>::max())
            return std::nullopt;
        ++v;
    }
    return negative ? -v : v;
}

std::optional<qint64> DecimalNumber::exactTenThousandths() const {
    if (exponent < -4)
        return std::nullopt;
    return toTenThousandths();
}

std::optional<int> parseInteger(QStringView text) {
    const QStringView t = trimmedControl(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (t[i].unicode() - '0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(v);
}

QString formatGeneral(double value, QChar decimalSeparator) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const std::string_view s(buf, size_t(r.ptr - buf));
    QString out;
    out.reserve(int(s.size()));
    const size_t e = s.find('e');
    const std::string_view mantissa = s.substr(0, e);
    for (char c : mantissa)
        out += c == '.' ? decimalSeparator : QChar(QLatin1Char(c));
    if (e != std::string_view::npos) {
        out += QLatin1Char('E');
        size_t k = e + 1;
        if (s[k] == '-') {
            out += QLatin1Char('-');
            ++k;
        } else if (s[k] == '+') {
            ++k;
        }
        while (k + 1 < s.size() && s[k] == '0')
            ++k;
        for (; k < s.size(); ++k)
            out += QLatin1Char(s[k]);
    }
    return out;
}

QString notFloatMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString notIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString notDateMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

double readFloat(const QString& text, const RegionalSettings& regional) {
    const auto d = parseDecimal(text, regional.decimalSeparator);
    if (!d)
        throw AppError(notFloatMessage(text));
    const double v = d->toDouble();
    if (!std::isfinite(v))
        throw AppError(notFloatMessage(text));
    return v;
}

int readInteger(const QString& text) {
    const auto v = parseInteger(text);
    if (!v)
        throw AppError(notIntegerMessage(text));
    return *v;
}

QDate readDate(const QString& text, const RegionalSettings& regional, int currentYear) {
    const auto d = regional.parseDate(text, currentYear);
    if (!d)
        throw AppError(notDateMessage(text));
    return *d;
}

QString roubleWord(const DecimalNumber& amount) {
    const std::string& digits = amount.digits;
    std::string whole = digits;
    if (amount.exponent < 0) {
        const size_t places = std::min(digits.size(), size_t(-qint64(amount.exponent)));
        const std::string fraction = digits.substr(digits.size() - places);
        if (fraction.find_first_not_of('0') != std::string::npos)
            return QStringLiteral("рубля");
        whole = digits.substr(0, digits.size() - places);
    } else {
        whole.append(size_t(std::min(amount.exponent, 2)), '0'); // only the last two digits count
    }
    const int last = whole.empty() ? 0 : whole.back() - '0';
    const int tens = whole.size() < 2 ? 0 : whole[whole.size() - 2] - '0';
    if (tens == 1)
        return QStringLiteral("рублей");
    if (last == 1)
        return QStringLiteral("рубль");
    if (last >= 2 && last <= 4)
        return QStringLiteral("рубля");
    return QStringLiteral("рублей");
}
