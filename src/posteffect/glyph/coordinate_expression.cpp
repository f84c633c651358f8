/*
 * Evaluates an expression by recursive descent, computing while it reads and building no tree.
 * EvaluateCoordinate makes one Parser per call, and Whole descends through Expression, Term and
 * Factor to Number or Name. They share the cursor at_, which moves forward and never back. A fault
 * at any depth comes up as an empty optional.
 */
#include "posteffect/glyph/coordinate_expression.h"

#include <cctype>
#include <charconv>

namespace glimmora::posteffect {
namespace {

// Deep enough for any layout a person writes; deeper nesting yields no value instead of exhausting
// the stack.
constexpr int kMaxDepth = 200;

class Parser {
 public:
  Parser(std::string_view text, const AxisUnits& units) : text_(text), units_(units) {}

  std::optional<double> Whole() {
    std::optional<double> value = Expression(0);
    SkipBlanks();
    // Leftover text is a fault: "1 2" would otherwise pass as 1.
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // The loop groups from the left: 5 - 2 - 1 is (5 - 2) - 1 = 2. Depth is passed on unchanged,
  // since a long sum takes no extra stack.
  std::optional<double> Expression(int depth) {
    std::optional<double> value = Term(depth);
    while (value) {
      SkipBlanks();
      if (Take('+')) {
        std::optional<double> right = Term(depth);
        if (!right) return std::nullopt;
        *value += *right;
      } else if (Take('-')) {
        std::optional<double> right = Term(depth);
        if (!right) return std::nullopt;
        *value -= *right;
      } else {
        break;
      }
    }
    return value;
  }

  // A product is finished before Expression looks for the next sign, so 1 + 2 * 3 gives 7.
  std::optional<double> Term(int depth) {
    std::optional<double> value = Factor(depth);
    while (value) {
      SkipBlanks();
      if (Take('*')) {
        std::optional<double> right = Factor(depth);
        if (!right) return std::nullopt;
        *value *= *right;
      } else if (Take('/')) {
        std::optional<double> right = Factor(depth);
        if (!right) return std::nullopt;
        *value /= *right;
      } else {
        break;
      }
    }
    return value;
  }

  std::optional<double> Factor(int depth) {
    // Both ways to recurse, a minus and a parenthesis, come back through Factor, so this one test
    // bounds the stack.
    if (depth > kMaxDepth) return std::nullopt;
    SkipBlanks();
    if (Take('-')) {
      std::optional<double> value = Factor(depth + 1);
      if (!value) return std::nullopt;
      return -*value;
    }
    if (Take('(')) {
      std::optional<double> value = Expression(depth + 1);
      SkipBlanks();
      if (!value || !Take(')')) return std::nullopt;
      return value;
    }
    if (at_ < text_.size() && IsDigit(text_[at_])) return Number();
    return Name();
  }

  std::optional<double> Number() {
    const size_t start = at_;
    SkipDigits();
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      SkipDigits();
    }
    // A sign here belongs to the exponent: 1e-3 is one number, 0.001, while 1e without digits is
    // refused.
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      const size_t digits = at_;
      SkipDigits();
      if (at_ == digits) return std::nullopt;
    }
    double value = 0;
    std::from_chars(text_.data() + start, text_.data() + at_, value);
    return value;
  }

  // The whole run is read before comparing, so width2 is refused and not taken for width. An empty
  // run, at a stray sign or the end of the text, matches nothing either.
  std::optional<double> Name() {
    const size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
      ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    if (name == "width") return units_.width;
    if (name == "height") return units_.height;
    if (name == "pixel") return units_.pixel;
    return std::nullopt;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipDigits() {
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
  }
  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  std::string_view text_;
  const AxisUnits& units_;
  size_t at_ = 0;
};

}  // namespace

AxisUnits AxisUnits::X(maths::vector2 view) {
  return {1.0, static_cast<double>(view.y) / view.x, 1.0 / view.x};
}

AxisUnits AxisUnits::Y(maths::vector2 view) {
  return {static_cast<double>(view.x) / view.y, 1.0, 1.0 / view.y};
}

std::optional<double> EvaluateCoordinate(std::string_view text, const AxisUnits& units) {
  return Parser(text, units).Whole();
}

}  // namespace glimmora::posteffect
