/*
 * Parses one call such as show("a", [1, 2.5]) into a name and its argument values, without running
 * anything. ParseCommand drives a single Reader from left to right: the name, the opening bracket,
 * then ReadArguments, which takes each argument through ReadElement as a literal or a nested list.
 * There is no backtracking: the first piece that cannot be read makes the callers give up in turn,
 * so no partly read command gets out.
 */
#include "feature/exec_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "value/table.h"

namespace glimmora::feature {
namespace {

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c);
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the command text; every reader answers false (or nothing) without moving past
// what it could not read.
class Reader {
 public:
  Reader(std::string_view text, CommandGrammar grammar) : text_(text), grammar_(grammar) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // The '\0' at the end is no name start, digit, quote or sign, so Name and Literal fail there
  // without a bounds test of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  std::optional<std::string> Name() {
    if (!IsNameStart(Peek())) return std::nullopt;
    const std::size_t start = pos_;
    while (!AtEnd() && IsNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // `argument`: the literal stands for an argument of the call, not an element of a list.
  std::optional<value::Value> Literal(bool argument) {
    const char c = Peek();
    if (c == '"' || c == '\'') return Text(c);
    if (c == '+' || c == '-' || c == '.' || IsDigit(c)) return Number();
    const std::optional<std::string> word = Name();
    // The whole word is compared, so truex is refused, and an absent word equals none of these.
    if (word == "true") return value::Bool(true);
    if (word == "false") return value::Bool(false);
    if (word == "nil" && argument && grammar_.nilArguments) return value::Value();
    return std::nullopt;  // nil, identifiers and everything else are not literals
  }

 private:
  std::optional<value::Value> Text(char quote) {
    ++pos_;
    std::string out;
    while (!AtEnd()) {
      const char c = text_[pos_++];
      if (c == quote) return value::Value(std::move(out));
      // A raw line break refuses the text; inside quotes it has to be written as an escape.
      if (c == '\n' || c == '\r') return std::nullopt;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      const std::optional<char> escaped = Escape();
      if (!escaped) return std::nullopt;
      out.push_back(*escaped);
    }
    return std::nullopt;  // no closing quote
  }

  std::optional<char> Escape() {
    if (AtEnd()) return std::nullopt;
    switch (text_[pos_++]) {
      case '\\':
        return '\\';
      case '"':
        return '"';
      case '\'':
        return '\'';
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case 'r':
        return '\r';
      case '0':
        // The optional holds this NUL as a real character, so Text does not take it for a failure.
        return '\0';
      default:
        return std::nullopt;
    }
  }

  // The longest run of sign, digits, point and exponent, which must then read whole as a number.
  std::optional<value::Value> Number() {
    const std::size_t start = pos_;
    if (Peek() == '+' || Peek() == '-') ++pos_;
    bool digits = false;
    bool real = false;
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (IsDigit(c)) {
        digits = true;
      } else if (c == '.' || c == 'e' || c == 'E') {
        real = true;
      } else if ((c == '+' || c == '-') && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E')) {
        // the exponent's sign
      } else {
        // In 1-2 the run stops at the minus: 1 is read, and the caller then refuses the minus
        // where it wants a comma or a closing bracket.
        break;
      }
      ++pos_;
    }
    if (!digits) return std::nullopt;
    std::string_view piece = text_.substr(start, pos_ - start);
    // from_chars reads a leading minus but not a plus. A digit was seen, so the piece cannot
    // become empty.
    if (piece.front() == '+') piece.remove_prefix(1);
    return ReadNumber(piece, real);
  }

  static std::optional<value::Value> ReadNumber(std::string_view piece, bool real) {
    const char* first = piece.data();
    const char* last = first + piece.size();
    if (!real) {
      std::int64_t whole = 0;
      auto [end, error] = std::from_chars(first, last, whole);
      // A whole number beyond 64 bits, such as 9223372036854775808, fails here and is read below
      // as a double.
      if (error == std::errc() && end == last) return value::Int(whole);
    }
    double number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    // 1.2.3 stops after 1.2, so end falls short of last, and 1e999 is out of range; both are
    // refused.
    if (error != std::errc() || end != last || !std::isfinite(number)) return std::nullopt;
    return value::Num(number);
  }

  std::string_view text_;
  CommandGrammar grammar_;
  std::size_t pos_ = 0;
};

std::optional<value::Value> ReadList(Reader& reader, int depth);

// A literal, or a list after its '[' while lists may still nest.
std::optional<value::Value> ReadElement(Reader& reader, int depth) {
  if (!reader.Take('[')) return reader.Literal(depth == 0);
  // Bounds the recursion between ReadElement and ReadList, and with it the stack that nested input
  // can use.
  if (depth >= kMaxListDepth) return std::nullopt;
  return ReadList(reader, depth + 1);
}

// A list "[element, ...]" after its '[', at its depth (1 for an argument).
std::optional<value::Value> ReadList(Reader& reader, int depth) {
  value::TablePtr list = value::Table::Make();
  reader.SkipBlanks();
  if (reader.Take(']')) return value::Value(list);
  // Indices start at 1: [4, 7] stores 4 at 1 and 7 at 2. An element must follow each comma, so
  // [4,] is refused.
  for (std::int64_t index = 1;; ++index) {
    reader.SkipBlanks();
    std::optional<value::Value> literal = ReadElement(reader, depth);
    if (!literal) return std::nullopt;
    list->rawset(index, std::move(*literal));
    reader.SkipBlanks();
    if (reader.Take(']')) return value::Value(list);
    if (!reader.Take(',')) return std::nullopt;
  }
}

bool ReadArguments(Reader& reader, value::Values& args) {
  reader.SkipBlanks();
  if (reader.Take(')')) return true;
  while (true) {
    reader.SkipBlanks();
    std::optional<value::Value> literal = ReadElement(reader, 0);
    if (!literal) return false;
    // Arguments read before a failure stay in args; ParseCommand drops them with the command.
    args.push_back(std::move(*literal));
    reader.SkipBlanks();
    if (reader.Take(')')) return true;
    if (!reader.Take(',')) return false;
  }
}

}  // namespace

std::optional<ParsedCommand> ParseCommand(std::string_view text, CommandGrammar grammar) {
  if (text.size() > kMaxCommandLength) return std::nullopt;
  Reader reader(text, grammar);
  reader.SkipBlanks();
  std::optional<std::string> name = reader.Name();
  if (!name) return std::nullopt;
  reader.SkipBlanks();
  if (!reader.Take('(')) return std::nullopt;
  ParsedCommand command{std::move(*name), {}};
  if (!ReadArguments(reader, command.args)) return std::nullopt;
  reader.SkipBlanks();
  // Text after the closing bracket refuses the whole command: f(1) g(2) is not read as f(1).
  if (!reader.AtEnd()) return std::nullopt;
  return command;
}

}  // namespace glimmora::feature
