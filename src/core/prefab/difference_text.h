#pragma once
// The difference text: the literal form in which a prefab instance stores its difference from the
// prefab. It holds numbers, booleans, texts and maps, and nothing else:
//   number   %.14g (at most 14 significant digits): 3, -2.25, 0.5, 1e+20
//   boolean  true, false
//   text     "..." with a backslash before a double quote, a backslash and a line feed; every other
//            byte below 32, and 127, as a backslash and its decimal code (three digits when a digit
//            follows); all other bytes unchanged
//   map      "{\n" then "[key]=value,\n" per entry, then "}"; no other blanks
// The reader takes white space (blank, tab, carriage return, line feed) around every token and, in
// texts, the older escapes too: one to three decimal digits, a backslash before a carriage return,
// and the letters a b f n r t v. The text is parsed, never run: anything that is not exactly one
// literal value gives absent.
#include <optional>
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// Maps nested deeper than this are refused by the writer and give absent in the reader.
inline constexpr int kDifferenceTextMaxDepth = 200;

// The text of a value; absent gives no text. Raises "can not serialize a <kind> type." for a
// function, an engine object or a maths value, and refuses numbers that are not finite and maps that
// contain themselves or nest too deep, since their text would not read back.
std::optional<std::string> WriteDifferenceText(const Value& value);

// The value that a text describes, or absent when the text is not exactly one literal value.
Value ReadDifferenceText(std::string_view text);

}  // namespace glimmora::core
