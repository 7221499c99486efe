/*
 * Renders and parses dates, times and floating-point numbers as text, following a date pattern, a
 * time pattern and a decimal separator held by Formats; russian() is one fixed instance. Patterns
 * are walked with next_token in both directions: render writes a decoded TDateTime, and scan reads
 * text into Fields, which date_value and time_value check and encode. Number text goes through
 * to_chars and from_chars, so the process locale never enters, and the separator is swapped by
 * hand. realtostr gives fixed notation with a chosen number of decimals.
 */
#include "formats.h"

#include <charconv>
#include <cmath>
#include <string>

namespace datastore {
namespace {

// A run of one pattern letter with its length, or a single literal character when field is 0. 'h'
// is folded into 'H', so both give the same hour.
struct Token {
    char field; // 0 for a literal
    int count;
    QChar literal;
};

// The token at `i` of a pattern; moves `i` past it. Walked in place: dates are rendered for every
// row of a report, and a vector of tokens per call cost more than the rendering.
Token next_token(const QString &pattern, qsizetype &i)
{
    const QChar c = pattern.at(i);
    const char f = c.toLatin1();
    if (f == 'd' || f == 'M' || f == 'y' || f == 'H' || f == 'h' || f == 'm' || f == 's') {
        int n = 0;
        // A run ends at the first different character, so "dd.MM" yields d×2, a literal '.', then
        // M×2.
        while (i < pattern.size() && pattern.at(i) == c) {
            ++n;
            ++i;
        }
        return {f == 'h' ? 'H' : f, n, {}};
    }
    ++i;
    return {0, 0, c};
}

// The number's digits, zeros in front up to `width` characters.
void append_number(QString &out, int value, int width)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // Zeros fill up to the width, and a longer value is never cut: at width 2, 7 becomes "07" and
    // 123 stays "123".
    for (auto pad = width - (end - digits); pad > 0; --pad)
        out += u'0';
    for (const char *d = digits; d != end; ++d)
        out += QLatin1Char(*d);
}

void render(QString &out, const QString &pattern, const DecodedDateTime &v)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const Token t = next_token(pattern, i);
        // Any run of two or more letters pads to two digits: "d" gives 5, while "dd" and "ddd"
        // give 05.
        const int width = t.count >= 2 ? 2 : 1;
        switch (t.field) {
        case 'd': append_number(out, v.date.day, width); break;
        case 'M': append_number(out, v.date.month, width); break;
        case 'y':
            // With up to two letters the year prints only its last two digits; with three or more
            // it prints the whole year padded to four.
            if (t.count <= 2)
                append_number(out, v.date.year % 100, 2);
            else
                append_number(out, v.date.year, 4);
            break;
        case 'H': append_number(out, v.time.hour, width); break;
        case 'm': append_number(out, v.time.minute, width); break;
        case 's': append_number(out, v.time.second, width); break;
        default: out += t.literal; break;
        }
    }
}

QString render(const QString &pattern, const DecodedDateTime &v)
{
    QString out;
    out.reserve(pattern.size() + 4);
    render(out, pattern, v);
    return out;
}

struct Fields {
    // Date fields start at -1, which no day or month takes, so a pattern that never sets them
    // cannot pass as a date. Time fields start at 0, which is midnight.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
};

// Reads `text` from `pos` against `pattern`; on success `pos` is just past what was read.
bool scan(const QString &pattern, QStringView text, qsizetype &pos, Fields &f)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const Token t = next_token(pattern, i);
        if (t.field == 0) {
            // Literals must match exactly, one character each.
            if (pos >= text.size() || text.at(pos) != t.literal)
                return false;
            ++pos;
            continue;
        }
        // Reads up to two digits, or four for a year of three letters or more, and needs at least
        // one. Against "d.M", "5.11" gives day 5 and month 11; against "dd", "123" takes 12 and
        // leaves 3 for what follows.
        const int max_digits = t.field == 'y' && t.count > 2 ? 4 : 2;
        int value = 0;
        int digits = 0;
        while (digits < max_digits && pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
            value = value * 10 + (text.at(pos).unicode() - u'0');
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return false;
        switch (t.field) {
        case 'd': f.day = value; break;
        case 'M': f.month = value; break;
        case 'y':
            // Two-digit years fall into 1950..2049.
            f.year = t.count <= 2 && digits <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
            break;
        case 'H': f.hour = value; break;
        case 'm': f.minute = value; break;
        case 's': f.second = value; break;
        }
    }
    return true;
}

std::optional<double> date_value(const Fields &f)
{
    if (!is_valid_date(f.year, f.month, f.day))
        return std::nullopt;
    return encode_date({f.year, f.month, f.day});
}

std::optional<double> time_value(const Fields &f)
{
    if (!is_valid_time(f.hour, f.minute, f.second, 0))
        return std::nullopt;
    return encode_time({f.hour, f.minute, f.second, 0});
}

bool at_end(QStringView text, qsizetype pos)
{
    return pos == text.size();
}

// The whole text, blanks around it aside, read against one pattern.
std::optional<double> scan_whole(const QString &pattern, QStringView text, std::optional<double> (*value)(const Fields &))
{
    // Text left over after the pattern, or text that ends before the pattern does, fails the
    // parse.
    text = text.trimmed();
    Fields f;
    qsizetype pos = 0;
    if (!scan(pattern, text, pos, f) || !at_end(text, pos))
        return std::nullopt;
    return value(f);
}

} // namespace

Formats::Formats(QString short_date, QString long_time, QChar decimal_separator)
    : short_date_(std::move(short_date)), long_time_(std::move(long_time)), decimal_separator_(decimal_separator)
{
}

const Formats &Formats::russian()
{
    static const Formats formats(QStringLiteral("dd.MM.yyyy"), QStringLiteral("H:mm:ss"), u',');
    return formats;
}

QString Formats::date_text(TDateTime value) const
{
    return render(short_date_, decode(value));
}

QString Formats::time_text(TDateTime value) const
{
    return render(long_time_, decode(value));
}

QString Formats::date_time_text(TDateTime value) const
{
    const DecodedDateTime v = decode(value);
    QString out;
    out.reserve(short_date_.size() + long_time_.size() + 8);
    render(out, short_date_, v);
    out += u' ';
    render(out, long_time_, v);
    return out;
}

std::optional<TDateTime> Formats::parse_date(QStringView text) const
{
    return scan_whole(short_date_, text, date_value);
}

std::optional<TDateTime> Formats::parse_time(QStringView text) const
{
    return scan_whole(long_time_, text, time_value);
}

std::optional<TDateTime> Formats::parse_date_time(QStringView text) const
{
    text = text.trimmed();
    Fields f;
    qsizetype pos = 0;
    if (!scan(short_date_, text, pos, f))
        return std::nullopt;
    const auto date = date_value(f);
    if (!date)
        return std::nullopt;
    if (at_end(text, pos))
        return date;
    // A date alone is accepted; otherwise blanks must separate it from a time that runs to the
    // end.
    if (!text.at(pos).isSpace())
        return std::nullopt;
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    if (!scan(long_time_, text, pos, f) || !at_end(text, pos))
        return std::nullopt;
    const auto time = time_value(f);
    if (!time)
        return std::nullopt;
    // The time's magnitude is added away from zero: a date of -1 with a time of 0.25 (6:00) gives
    // -1.25, not -0.75.
    return *date < 0 ? *date - *time : *date + *time;
}

QString Formats::float_text(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits, then the shortest of fixed and scientific notation.
    // to_chars, unlike printf, ignores the C locale that QApplication sets from the environment.
    char buf[32];
    // Rounds to 15 significant digits. For 123.45 this gives "1.23450000000000e+02", from which
    // digits becomes "12345" once trailing zeros go, and the exponent is 2.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits;
    digits.push_back(sci[0]);
    digits.append(sci.substr(2, e - 2));
    int exponent = 0;
    // from_chars rejects a leading '+', so it is skipped, while a '-' is read as part of the
    // exponent.
    const char *exp_begin = sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0);
    std::from_chars(exp_begin, sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString out;
    if (value < 0)
        out += u'-';
    const auto n = static_cast<int>(digits.size());
    // Scientific notation from 1e15 up or below 1e-5: 1.5e20 gives "1,5E20" and 0.000001 gives
    // "1E-6".
    if (exponent >= 15 || std::fabs(value) < 0.00001) {
        out += QLatin1Char(digits[0]);
        if (n > 1)
            out += decimal_separator_ + QString::fromLatin1(digits.data() + 1, n - 1);
        out += u'E' + QString::number(exponent);
    } else if (exponent >= 0) {
        // 123.45 gives "123,45". 1200 has digits "12" and exponent 3, so two zeros are appended:
        // "1200".
        const int int_digits = exponent + 1;
        out += QString::fromLatin1(digits.data(), std::min(n, int_digits));
        if (n < int_digits)
            out += QString(int_digits - n, u'0');
        else if (n > int_digits)
            out += decimal_separator_ + QString::fromLatin1(digits.data() + int_digits, n - int_digits);
    } else {
        // 0.0123 has digits "123" and exponent -2, so one zero follows "0,": "0,0123".
        out += u'0' + decimal_separator_ + QString(-exponent - 1, u'0') + QString::fromLatin1(digits.data(), n);
    }
    return out;
}

std::optional<double> Formats::parse_float(QStringView text) const
{
    text = text.trimmed();
    std::string ascii;
    qsizetype i = 0;
    auto take_digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
            ascii.push_back(static_cast<char>(text.at(i++).unicode()));
        return i - start;
    };
    // The number is rebuilt in ASCII with '.' in place of the separator. It takes an optional sign
    // (a '+' is dropped), digits on at least one side of the separator, and an optional exponent
    // that must have digits, so "1,5e3" becomes "1.5e3".
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    qsizetype mantissa = take_digits();
    if (i < text.size() && text.at(i) == decimal_separator_) {
        ascii.push_back('.');
        ++i;
        mantissa += take_digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
            ascii.push_back(static_cast<char>(text.at(i++).unicode()));
        if (take_digits() == 0)
            return std::nullopt;
    }
    // Anything else left over fails: a '.' under a ',' separator, a grouping character, or "NAN"
    // and "INF".
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // An overflow such as 1e400 reports result_out_of_range and fails.
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString realtostr(std::uint8_t digits, double value)
{
    // Zero, including -0, gives "0" with no decimals, whatever digits asks for.
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Room for the largest double (309 integer digits) with 255 decimals.
    char buf[600];
    // Fixed notation with exactly `digits` decimals and '.' as the separator: realtostr(2,
    // 3.14159) gives "3.14".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, int(digits));
    std::string text(buf, res.ptr);
    // A negative value that rounds to all zeros loses its sign: realtostr(2, -0.001) gives "0.00"
    // rather than "-0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return QString::fromLatin1(text);
}

} // namespace datastore
