/*
 * Compiles a printf-like format and a comma-separated list of argument names into pieces, then
 * fills them with a value and the parts of a local time. Compile parses both strings and refuses
 * them unless each conversion has an argument, a rule Format relies on when it walks the pieces
 * and the arguments side by side. Each conversion is rendered by hand, through FormatOne to the
 * integer, real, character or text path, and Pad applies the width at the end. A failure at any
 * step yields an absent result instead of partial text.
 */
#include "filter/stylish/string_formatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <variant>

namespace glimmora::filter {
namespace {

using Conversion = StringFormatter::Conversion;
using Argument = StringFormatter::Argument;
using Piece = StringFormatter::Piece;

constexpr std::string_view kIntegerTypes = "diuoxX";
constexpr std::string_view kRealTypes = "fFeEgG";
constexpr int kMaxWidth = 99;  // as wide as any sensible label; wider formats are refused

bool Has(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// Absent has two meanings, told apart by `at`: unmoved, there was no digit; moved, the number
// passed kMaxWidth. Stopping at the first number above 99 also keeps `number` from overflowing on
// a long run of digits.
std::optional<int> ReadNumber(std::string_view format, std::size_t& at) {
  int number = 0;
  bool any = false;
  while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
    number = number * 10 + (format[at++] - '0');
    if (number > kMaxWidth) return std::nullopt;
    any = true;
  }
  return any ? std::optional<int>(number) : std::nullopt;
}

// The conversion after a "%" at `at`; `at` moves past it. Absent when refused.
std::optional<Conversion> ReadConversion(std::string_view format, std::size_t& at) {
  // Flags come in any order and may repeat. A '0' here is taken as a flag, so in "%05d" the loop
  // sets zero and the width read next is 5.
  Conversion c;
  for (; at < format.size(); ++at) {
    const char flag = format[at];
    if (flag == '-')
      c.left = true;
    else if (flag == '+')
      c.plus = true;
    else if (flag == ' ')
      c.space = true;
    else if (flag == '#')
      c.alternate = true;
    else if (flag == '0')
      c.zero = true;
    else
      break;
  }
  const std::size_t widthAt = at;
  c.width = ReadNumber(format, at);
  // Digits were consumed but gave no width: the number was too large, as in "%100d".
  if (!c.width && at != widthAt) return std::nullopt;
  if (at < format.size() && format[at] >= '0' && format[at] <= '9') return std::nullopt;  // too wide
  if (at < format.size() && format[at] == '.') {
    ++at;
    const std::size_t precisionAt = at;
    c.precision = ReadNumber(format, at).value_or(0);
    if (at < format.size() && format[at] >= '0' && format[at] <= '9') return std::nullopt;
    (void)precisionAt;
  }
  if (at >= format.size()) return std::nullopt;
  const char type = format[at++];
  // The type must follow directly, so length modifiers ("%ld"), "*" and a "%" after flags or a
  // width ("%5%") are refused.
  if (!Has(kIntegerTypes, type) && !Has(kRealTypes, type) && type != 'c' && type != 's') return std::nullopt;
  c.type = type;
  return c;
}

std::optional<std::vector<Piece>> ReadFormat(std::string_view format) {
  std::vector<Piece> pieces;
  std::string literal;
  for (std::size_t at = 0; at < format.size();) {
    if (format[at] != '%') {
      literal += format[at++];
      continue;
    }
    ++at;
    // "%%" joins the running literal, so "100%% of %d" gives two pieces: the literal "100% of "
    // and the conversion.
    if (at < format.size() && format[at] == '%') {
      literal += '%';
      ++at;
      continue;
    }
    std::optional<Conversion> conversion = ReadConversion(format, at);
    if (!conversion) return std::nullopt;
    if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
    // A moved-from string has an unspecified content, hence the explicit clear before the next
    // literal starts.
    literal.clear();
    pieces.push_back(Piece{{}, conversion});
  }
  if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
  return pieces;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<Argument> ArgumentNamed(std::string_view name) {
  constexpr std::pair<std::string_view, Argument> kNames[] = {
      {"value", Argument::Value}, {"year", Argument::Year}, {"month", Argument::Month},
      {"day", Argument::Day},     {"hour", Argument::Hour}, {"min", Argument::Min},
      {"sec", Argument::Sec}};
  for (const auto& [known, argument] : kNames)
    if (known == name) return argument;
  return std::nullopt;
}

std::optional<std::vector<Argument>> ReadArguments(std::string_view data) {
  std::vector<Argument> arguments;
  // Blank data means no arguments, which suits a format without conversions. Past this point each
  // name must be known, so an empty one is refused, as after the last comma of "value,".
  if (Trim(data).empty()) return arguments;
  while (true) {
    const std::size_t comma = data.find(',');
    const std::optional<Argument> argument = ArgumentNamed(Trim(data.substr(0, comma)));
    if (!argument) return std::nullopt;
    arguments.push_back(*argument);
    if (comma == std::string_view::npos) return arguments;
    data.remove_prefix(comma + 1);
  }
}

// An argument: a number or a text.
using Operand = std::variant<double, std::string>;

std::optional<double> NumberOf(const Operand& operand) {
  if (const double* number = std::get_if<double>(&operand)) return *number;
  const std::string& text = std::get<std::string>(operand);
  std::string_view trimmed = Trim(text);
  // from_chars takes a leading minus but no plus, so the plus is dropped first.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  double number = 0.0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  // The whole text has to be a number: "12" and " +12 " pass, "12px" and blank text do not.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
  return number;
}

std::string ToChars(double number, std::chars_format form, int precision) {
  // Large enough for the longest fixed form: 309 digits before the point for the largest double,
  // the point and 99 decimals make 409 characters.
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, form, precision);
  if (result.ec != std::errc()) return "nan";
  return std::string(buffer, result.ptr);
}

std::string ShortestText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  // Up to 14 significant digits without trailing zeros: 3.0 gives "3" and 0.1 + 0.2 gives "0.3".
  return ToChars(number, std::chars_format::general, 14);
}

// Width padding: zeros go after the sign and the base prefix.
std::string Pad(const Conversion& c, std::string sign, std::string digits, bool zeroAllowed) {
  // Width is a minimum, so longer text is never cut. Left alignment wins over zeros: -42 at width
  // 6 gives "-00042" with '0', but "-42   " with '-' and '0' together.
  const std::size_t width = c.width ? static_cast<std::size_t>(*c.width) : 0;
  const std::size_t length = sign.size() + digits.size();
  if (length >= width) return sign + digits;
  const std::size_t fill = width - length;
  if (c.left) return sign + digits + std::string(fill, ' ');
  if (c.zero && zeroAllowed) return sign + std::string(fill, '0') + digits;
  return std::string(fill, ' ') + sign + digits;
}

std::string SignOf(bool negative, const Conversion& c) {
  if (negative) return "-";
  if (c.plus) return "+";
  if (c.space) return " ";
  return {};
}

std::string FormatInteger(const Conversion& c, double number) {
  const double cut = std::trunc(number);
  const bool finite = std::isfinite(cut);
  constexpr double kLimit = 9.2233720368547758e18;
  // Casting a double outside the 64-bit range is undefined, so the value is clamped first. kLimit
  // is 2^63, one above the largest int64, hence >= on that side; NaN and infinity become 0.
  const std::int64_t whole = !finite          ? 0
                             : cut >= kLimit  ? std::numeric_limits<std::int64_t>::max()
                             : cut <= -kLimit ? std::numeric_limits<std::int64_t>::min()
                                              : static_cast<std::int64_t>(cut);
  const bool isSigned = c.type == 'd' || c.type == 'i';
  const bool negative = isSigned && whole < 0;
  // Negating in unsigned arithmetic keeps the smallest int64 valid, as its magnitude does not fit
  // the signed type. The unsigned types take the bits as they are: -1 with 'x' prints sixteen f's.
  std::uint64_t magnitude =
      isSigned ? (negative ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole))
               : static_cast<std::uint64_t>(whole);
  const int base = c.type == 'o' ? 8 : (c.type == 'x' || c.type == 'X') ? 16 : 10;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
  std::string digits(buffer, result.ptr);
  if (c.type == 'X')
    for (char& d : digits) d = static_cast<char>(d >= 'a' && d <= 'f' ? d - 'a' + 'A' : d);
  // Precision is a minimum count of digits: 7 with "%.3d" gives "007", and 0 with "%.0d" gives no
  // digits at all.
  if (c.precision) {
    if (*c.precision == 0 && magnitude == 0) digits.clear();
    if (digits.size() < static_cast<std::size_t>(*c.precision))
      digits.insert(0, static_cast<std::size_t>(*c.precision) - digits.size(), '0');
  }
  std::string prefix = isSigned ? SignOf(negative, c) : std::string();
  // Runs after the precision step so that a zero added there counts: 8 with "%#.3o" is already
  // "010" and gets no second one.
  if (c.alternate && base == 8 && (digits.empty() || digits.front() != '0')) digits.insert(0, "0");
  // The base prefix travels with the sign so that Pad puts zeros behind it: 255 with "%#06x" gives
  // "0x00ff". Zero gets no prefix.
  if (c.alternate && base == 16 && magnitude != 0) prefix += c.type == 'X' ? "0X" : "0x";
  // A precision switches zero padding off: 7 with "%05.3d" gives "  007".
  return Pad(c, prefix, digits, !c.precision);
}

std::string FormatReal(const Conversion& c, double number) {
  // signbit also sees negative zero, which a comparison with 0 would miss; -0.0 with "%.1f" prints
  // "-0.0". The digits are made from the magnitude and the sign is added in Pad.
  const bool negative = std::signbit(number);
  const double magnitude = std::fabs(number);
  const bool upper = c.type == 'F' || c.type == 'E' || c.type == 'G';
  std::string digits;
  if (std::isnan(magnitude)) {
    digits = "nan";
  } else if (std::isinf(magnitude)) {
    digits = "inf";
  } else {
    const int precision = c.precision.value_or(6);
    const char lower = static_cast<char>(upper ? c.type - 'A' + 'a' : c.type);
    const std::chars_format form = lower == 'f'   ? std::chars_format::fixed
                                   : lower == 'e' ? std::chars_format::scientific
                                                  : std::chars_format::general;
    // With 'g' a precision of 0 counts as 1, since at least one significant digit is needed.
    digits = ToChars(magnitude, form, lower == 'g' && precision == 0 ? 1 : precision);
    if (c.alternate && digits.find('.') == std::string::npos) {
      // The point belongs before the exponent: "%#.0e" turns 1e+20 into "1.e+20".
      const std::size_t exponent = digits.find('e');
      digits.insert(exponent == std::string::npos ? digits.size() : exponent, ".");
    }
  }
  if (upper)
    for (char& d : digits) d = static_cast<char>(d >= 'a' && d <= 'z' ? d - 'a' + 'A' : d);
  // "inf" and "nan" are padded with spaces even when '0' is set.
  return Pad(c, SignOf(negative, c), digits, std::isfinite(magnitude));
}

std::optional<std::string> FormatOne(const Conversion& c, const Operand& operand) {
  if (c.type == 's') {
    std::string text = std::holds_alternative<double>(operand) ? ShortestText(std::get<double>(operand))
                                                               : std::get<std::string>(operand);
    // For text the precision is a maximum, counted in bytes: "abcdef" with "%.3s" gives "abc".
    if (c.precision && text.size() > static_cast<std::size_t>(*c.precision))
      text.resize(static_cast<std::size_t>(*c.precision));
    return Pad(c, {}, std::move(text), false);
  }
  // Every type but 's' needs a number, so a numeric text is converted here and any other text
  // makes the whole Format call absent.
  const std::optional<double> number = NumberOf(operand);
  if (!number) return std::nullopt;
  if (c.type == 'c') {
    const double code = std::trunc(*number);
    // Written as a negated range so that NaN, which fails both comparisons, is refused before the
    // cast. 65.9 is cut to 65 and gives "A".
    if (!(code >= 0 && code <= 255)) return std::nullopt;
    return Pad(c, {}, std::string(1, static_cast<char>(static_cast<unsigned char>(code))), false);
  }
  if (Has(kIntegerTypes, c.type)) return FormatInteger(c, *number);
  return FormatReal(c, *number);
}

}  // namespace

LocalDateTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The tm structure counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<StringFormatter> StringFormatter::Compile(std::string_view format,
                                                        std::string_view formatData) {
  std::optional<std::vector<Piece>> pieces = ReadFormat(format);
  std::optional<std::vector<Argument>> arguments = ReadArguments(formatData);
  if (!pieces || !arguments) return std::nullopt;
  std::size_t conversions = 0;
  for (const Piece& piece : *pieces)
    if (piece.conversion) ++conversions;
  // Surplus arguments are accepted and go unused; too few are refused, which lets Format index the
  // arguments without a bounds check.
  if (arguments->size() < conversions) return std::nullopt;
  StringFormatter formatter;
  formatter.pieces_ = std::move(*pieces);
  formatter.arguments_ = std::move(*arguments);
  return formatter;
}

std::optional<std::string> StringFormatter::Format(const value::Value& value,
                                                   const LocalDateTime& now) const {
  // Stays empty when the value is neither a number nor a text. That fails the call only if a
  // conversion asks for the value: "%02d:%02d" with "hour,min" still gives "09:05" at five past
  // nine.
  std::optional<Operand> given;
  if (const std::optional<double> number = value.isNumeric() ? value.asNumber() : std::nullopt)
    given = *number;
  else if (const std::string* text = value.asString())
    given = *text;
  std::string out;
  std::size_t next = 0;
  for (const Piece& piece : pieces_) {
    if (!piece.conversion) {
      out += piece.literal;
      continue;
    }
    Operand operand;
    // Arguments are used up in order, one per conversion; literals take none.
    switch (arguments_[next++]) {
      case Argument::Value:
        if (!given) return std::nullopt;
        operand = *given;
        break;
      case Argument::Year:
        operand = double(now.year);
        break;
      case Argument::Month:
        operand = double(now.month);
        break;
      case Argument::Day:
        operand = double(now.day);
        break;
      case Argument::Hour:
        operand = double(now.hour);
        break;
      case Argument::Min:
        operand = double(now.min);
        break;
      case Argument::Sec:
        operand = double(now.sec);
        break;
    }
    std::optional<std::string> text = FormatOne(*piece.conversion, operand);
    if (!text) return std::nullopt;
    out += *text;
  }
  return out;
}

}  // namespace glimmora::filter
