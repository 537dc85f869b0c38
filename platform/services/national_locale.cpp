// SPDX-License-Identifier: MIT
// Derives the national date and time settings from a locale's strftime
// formats. The formats are split into fields and literal text, composite
// conversions (%D, %F, %R, %T, %r) expanded first:
// - the order of day, month and year is named by the field that leads:
//   year 2, day 1, month 0;
// - the clock has 12 hours when an %I, %l or %p field appears, else 24 when an
//   %H or %k field does;
// - a separator is the literal text between the first two fields of the date
//   (or between hour and minute). Fields that run together give an empty
//   separator, as the locale writes them. A separator that is not ASCII (the
//   "年" of "%Y年%m月%d日") is a unit word of the field before it rather than a
//   separator; repeated between every pair of fields it would misread, so it
//   is left unsettled and the caller's default applies. So is one longer than
//   3 bytes, one with a control character or "%", or one with another
//   conversion inside.
#include "platform/national_locale.h"

#include <algorithm>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace {

enum class Field { Literal, Day, Month, Year, Hour12, Hour24, AmPm, Minute, Second, Other };

struct Token {
    Field field;
    std::string text; // literal text only
};

constexpr size_t MAX_SEPARATOR = 3;
constexpr int MAX_NESTING = 4; // %r may name a format that uses %r again

Field FieldOf(char conversion)
{
    switch (conversion) {
    case 'd': case 'e':
        return Field::Day;
    case 'm': case 'b': case 'B': case 'h':
        return Field::Month;
    case 'y': case 'Y': case 'C': case 'G': case 'g':
        return Field::Year;
    case 'I': case 'l':
        return Field::Hour12;
    case 'H': case 'k':
        return Field::Hour24;
    case 'p': case 'P':
        return Field::AmPm;
    case 'M':
        return Field::Minute;
    case 'S':
        return Field::Second;
    default:
        return Field::Other;
    }
}

void AddLiteral(std::vector<Token>& tokens, char c)
{
    if (tokens.empty() || tokens.back().field != Field::Literal)
        tokens.push_back({Field::Literal, ""});
    tokens.back().text.push_back(c);
}

// "%C%y" is one year: a field directly after one of its own kind adds nothing.
void AddField(std::vector<Token>& tokens, Field field)
{
    if (tokens.empty() || tokens.back().field != field)
        tokens.push_back({field, ""});
}

struct Formats {
    std::string_view amPm; // what %r stands for
    int nesting;
};

void Tokenize(std::string_view format, const Formats& formats, std::vector<Token>& tokens);

void AddConversion(char conversion, const Formats& formats, std::vector<Token>& tokens)
{
    const Formats inner{formats.amPm, formats.nesting + 1};
    switch (conversion) {
    case '%': AddLiteral(tokens, '%'); break;
    case 'n': AddLiteral(tokens, '\n'); break;
    case 't': AddLiteral(tokens, '\t'); break;
    case 'D': Tokenize("%m/%d/%y", inner, tokens); break;
    case 'F': Tokenize("%Y-%m-%d", inner, tokens); break;
    case 'R': Tokenize("%H:%M", inner, tokens); break;
    case 'T': Tokenize("%H:%M:%S", inner, tokens); break;
    case 'r': Tokenize(formats.amPm.empty() ? "%I:%M:%S %p" : formats.amPm, inner, tokens); break;
    default: AddField(tokens, FieldOf(conversion)); break;
    }
}

void Tokenize(std::string_view format, const Formats& formats, std::vector<Token>& tokens)
{
    if (formats.nesting > MAX_NESTING) {
        AddField(tokens, Field::Other);
        return;
    }
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            AddLiteral(tokens, format[i++]);
            continue;
        }
        // Flags, width and the E and O modifiers change only how a field looks.
        i = format.find_first_not_of("_-0^#123456789EO", i + 1);
        if (i == std::string_view::npos)
            break;
        AddConversion(format[i++], formats, tokens);
    }
}

std::vector<Token> Tokens(std::string_view format, std::string_view amPm)
{
    std::vector<Token> tokens;
    Tokenize(format, Formats{amPm, 0}, tokens);
    return tokens;
}

bool IsDateField(Field field) { return field == Field::Day || field == Field::Month || field == Field::Year; }

bool IsHour(Field field) { return field == Field::Hour12 || field == Field::Hour24; }

bool Has(const std::vector<Token>& tokens, Field field)
{
    return std::any_of(tokens.begin(), tokens.end(), [field](const Token& t) { return t.field == field; });
}

// The text between the first field that isFirst accepts and the next field,
// which isSecond must accept.
template <typename First, typename Second>
std::optional<std::string> Separator(const std::vector<Token>& tokens, First isFirst, Second isSecond)
{
    const auto first = std::find_if(tokens.begin(), tokens.end(), [&](const Token& t) { return isFirst(t.field); });
    if (first == tokens.end() || first + 1 == tokens.end())
        return std::nullopt;
    if (isSecond(first[1].field))
        return std::string();
    if (first[1].field != Field::Literal || first + 2 == tokens.end() || !isSecond(first[2].field))
        return std::nullopt;
    const std::string& text = first[1].text;
    // A "%" would start a conversion of its own where the separator is inserted.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '%'; });
    if (!plain || text.size() > MAX_SEPARATOR)
        return std::nullopt;
    return text;
}

std::optional<SHORT> DateOrder(const std::vector<Token>& tokens)
{
    if (!Has(tokens, Field::Day) || !Has(tokens, Field::Month) || !Has(tokens, Field::Year))
        return std::nullopt;
    const auto lead = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return IsDateField(t.field); });
    return lead->field == Field::Year ? 2 : lead->field == Field::Day ? 1 : 0;
}

std::optional<SHORT> ClockKind(const std::vector<Token>& tokens)
{
    if (Has(tokens, Field::Hour12) || Has(tokens, Field::AmPm))
        return 0;
    if (Has(tokens, Field::Hour24))
        return 1;
    return std::nullopt;
}

bool IsCLocale(std::string_view name) { return name == "C" || name == "POSIX" || name.starts_with("C."); }

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

NationalSettings NationalFromFormats(std::string_view localeName, std::string_view dateFormat,
                                     std::string_view timeFormat, std::string_view timeFormatAmPm)
{
    NationalSettings settings;
    if (IsCLocale(localeName))
        return settings;
    const std::vector<Token> date = Tokens(dateFormat, timeFormatAmPm);
    const std::vector<Token> time = Tokens(timeFormat, timeFormatAmPm);
    settings.iDate = DateOrder(date);
    settings.iTime = ClockKind(time);
    if (settings.iDate)
        settings.sDate = Separator(date, IsDateField, IsDateField);
    if (settings.iTime)
        settings.sTime = Separator(time, IsHour, [](Field f) { return f == Field::Minute; });
    return settings;
}

std::string UserTimeLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (std::string value = Environment(variable); !value.empty())
            return value;
    return "C";
}

NationalSettings UserLocaleNational()
{
    const std::string name = UserTimeLocaleName();
    if (IsCLocale(name))
        return {};
    const locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return {};
    NationalSettings settings = NationalFromFormats(name, nl_langinfo_l(D_FMT, locale), nl_langinfo_l(T_FMT, locale),
                                                    nl_langinfo_l(T_FMT_AMPM, locale));
    freelocale(locale);
    return settings;
}
