#pragma once
// StringFormatter: turns a parameter value and the local date and time into a text, from a
// printf-style `Format` ("%%", conversions d i u o x X, f F e E g G, c, s with flags "-+ #0", a width
// and a precision) and a comma-separated `FormatData` naming the argument of each conversion in turn:
// `value`, `year`, `month`, `day`, `hour`, `min` or `sec` (blanks around a name are ignored; names past
// the last conversion are ignored).
//
// Compile refuses a format it cannot read (an unknown conversion, a length modifier, a `*` width, a
// lone "%" at the end) and a FormatData that names anything else or too few arguments. Formatting
// never goes through printf: a number given to an integer conversion is cut towards zero, a number
// given to a text conversion is written with at most 14 significant digits (3 gives "3", 0.5 "0.5"),
// a text given to a numeric conversion counts only when it reads as a number.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::filter {

struct LocalDateTime {
  int year = 1970;  // with its century
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int min = 0;
  int sec = 0;
};

// Where a formatter reads the date and time at each use; tests give a fixed one.
using LocalClock = std::function<LocalDateTime()>;
// The machine's local date and time now.
LocalDateTime SystemLocalTime();

class StringFormatter {
 public:
  enum class Argument { Value, Year, Month, Day, Hour, Min, Sec };

  // Absent when the format or the argument names are refused.
  static std::optional<StringFormatter> Compile(std::string_view format, std::string_view formatData);

  // The text of `value` (a number or a text) at `now`; absent when an argument does not fit its
  // conversion (a value that is neither a number nor a text, a text that is not a number for a
  // numeric conversion).
  std::optional<std::string> Format(const value::Value& value, const LocalDateTime& now) const;

  struct Conversion {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    std::optional<int> width;
    std::optional<int> precision;
    char type = 's';
  };
  // A piece is a literal text or a conversion.
  struct Piece {
    std::string literal;
    std::optional<Conversion> conversion;
  };

 private:
  std::vector<Piece> pieces_;
  std::vector<Argument> arguments_;
};

}  // namespace glimmora::filter
