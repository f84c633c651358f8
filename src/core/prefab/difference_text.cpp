#include "core/prefab/difference_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "core/object_model.h"
#include "value/error.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ---- writing ----

class Writer {
 public:
  std::string Write(const Value& value) {
    Put(value, 0);
    return std::move(out_);
  }

 private:
  void Put(const Value& value, int depth) {
    switch (value.kind()) {
      case Kind::Boolean:
        out_ += *value.asBoolean() ? "true" : "false";
        return;
      case Kind::Integer:
        PutNumber(static_cast<double>(*value.asInteger()));
        return;
      case Kind::Number:
        PutNumber(*value.asNumber());
        return;
      case Kind::String:
        PutText(*value.asString());
        return;
      case Kind::Table:
        if (!value.isClass()) {
          PutMap(value.asTable(), depth);
          return;
        }
        break;
      default:
        break;
    }
    throw Error("can not serialize a " + std::string(KindName(value.kind())) + " type.");
  }

  void PutNumber(double number) {
    if (!std::isfinite(number)) throw Error("can not serialize a number that is not finite.");
    out_ += NumberText(number);
  }

  void PutText(const std::string& text) {
    out_ += '"';
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '"' || byte == '\\' || byte == '\n') {
        out_ += '\\';
        out_ += static_cast<char>(byte);
      } else if (byte < 32 || byte == 127) {
        char code[8];
        const bool digitFollows = i + 1 < text.size() && IsDigit(text[i + 1]);
        std::snprintf(code, sizeof code, digitFollows ? "\\%03d" : "\\%d", byte);
        out_ += code;
      } else {
        out_ += static_cast<char>(byte);
      }
    }
    out_ += '"';
  }

  void PutEntry(const Value& key, const Value& value, int depth) {
    out_ += '[';
    Put(key, depth);
    out_ += "]=";
    Put(value, depth);
    out_ += ",\n";
  }

  void PutMap(const TablePtr& map, int depth) {
    if (depth >= kDifferenceTextMaxDepth)
      throw Error("can not serialize a table nested deeper than " + std::to_string(kDifferenceTextMaxDepth) +
                  " levels.");
    for (const Table* open : path_)
      if (open == map.get()) throw Error("can not serialize a table that contains itself.");
    path_.push_back(map.get());
    out_ += "{\n";
    for (const auto& [key, value] : *map) PutEntry(key, value, depth + 1);
    PutClassDefaults(*map, depth + 1);
    out_ += '}';
    path_.pop_back();
  }

  // An object's class may hold default values of its fields; they follow the object's own entries.
  // Only defaults that the object does not hide with a value of its own are written, so reading the
  // text back keeps the object's values.
  void PutClassDefaults(const Table& object, int depth) {
    if (object.isClassRecord()) return;
    std::unordered_set<Value, ValueHash, ValueKeyEqual> written;
    for (const Table* cls = object.classLink().get(); cls; cls = cls->classLink().get()) {
      for (const auto& [key, value] : *cls) {
        if (value.isFunction() || value.isClass()) continue;
        if (const std::string* name = key.asString(); name && (name->starts_with("__") || *name == "super"))
          continue;
        if (object.has(key) || !written.insert(key).second) continue;
        PutEntry(key, value, depth);
      }
    }
  }

  std::string out_;
  std::vector<const Table*> path_;
};

// ---- reading ----

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  Value ReadWhole() {
    Value value;
    SkipBlanks();
    if (!ReadValue(value, 0)) return {};
    SkipBlanks();
    return pos_ == s_.size() ? value : Value();
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsWordByte(char c) {
    return IsDigit(c) || c == '_' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
  }
  bool At(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool Take(char c) {
    SkipBlanks();
    if (!At(c)) return false;
    ++pos_;
    return true;
  }

  bool ReadValue(Value& out, int depth) {
    SkipBlanks();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') return ReadMap(out, depth);
    if (c == '"') return ReadText(out);
    if (c == '-' || c == '.' || IsDigit(c)) return ReadNumber(out);
    return ReadWord(out);
  }

  bool ReadWord(Value& out) {
    for (const auto& [word, value] : {std::pair{std::string_view("true"), true}, {"false", false}}) {
      if (s_.substr(pos_, word.size()) == word &&
          (pos_ + word.size() == s_.size() || !IsWordByte(s_[pos_ + word.size()]))) {
        pos_ += word.size();
        out = Bool(value);
        return true;
      }
    }
    return false;
  }

  // -? (digits [. digits*] | . digits) [(e|E) [+-] digits], not followed by a word byte.
  bool ReadNumber(Value& out) {
    const size_t start = pos_;
    size_t p = pos_;
    if (p < s_.size() && s_[p] == '-') ++p;
    size_t digits = 0;
    while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
    if (p < s_.size() && s_[p] == '.') {
      ++p;
      while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
      ++p;
      if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
      size_t exponent = 0;
      while (p < s_.size() && IsDigit(s_[p])) ++p, ++exponent;
      if (exponent == 0) return false;
    }
    if (p < s_.size() && IsWordByte(s_[p])) return false;
    const std::string token(s_.substr(start, p - start));
    out = Num(std::strtod(token.c_str(), nullptr));
    pos_ = p;
    return true;
  }

  // A line break after a backslash: a line feed or a carriage return, with the other one of the
  // pair when it follows, stands for one line feed.
  void TakeLineBreak() {
    const char first = s_[pos_++];
    if (pos_ < s_.size() && (s_[pos_] == '\n' || s_[pos_] == '\r') && s_[pos_] != first) ++pos_;
  }

  bool ReadText(Value& out) {
    ++pos_;  // the opening quote
    std::string text;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '"') {
        ++pos_;
        out = Value(std::move(text));
        return true;
      }
      if (c == '\n' || c == '\r') return false;
      if (c != '\\') {
        text += c;
        ++pos_;
        continue;
      }
      if (++pos_ >= s_.size()) return false;
      const char e = s_[pos_];
      switch (e) {
        case '"':
        case '\\':
          text += e;
          ++pos_;
          break;
        case '\n':
        case '\r':
          TakeLineBreak();
          text += '\n';
          break;
        case 'a':
          text += '\a';
          ++pos_;
          break;
        case 'b':
          text += '\b';
          ++pos_;
          break;
        case 'f':
          text += '\f';
          ++pos_;
          break;
        case 'n':
          text += '\n';
          ++pos_;
          break;
        case 'r':
          text += '\r';
          ++pos_;
          break;
        case 't':
          text += '\t';
          ++pos_;
          break;
        case 'v':
          text += '\v';
          ++pos_;
          break;
        default: {
          if (!IsDigit(e)) return false;
          int code = 0;
          for (int n = 0; n < 3 && pos_ < s_.size() && IsDigit(s_[pos_]); ++n)
            code = code * 10 + (s_[pos_++] - '0');
          if (code > 255) return false;
          text += static_cast<char>(code);
        }
      }
    }
    return false;  // no closing quote
  }

  bool ReadMap(Value& out, int depth) {
    if (depth >= kDifferenceTextMaxDepth) return false;
    ++pos_;  // the opening brace
    auto map = Table::Make();
    while (true) {
      if (Take('}')) break;
      Value key, value;
      if (!Take('[') || !ReadValue(key, depth + 1) || !Take(']') || !Take('=') ||
          !ReadValue(value, depth + 1) || !Take(','))
        return false;
      map->rawset(key, std::move(value));
    }
    out = Value(std::move(map));
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::string> WriteDifferenceText(const Value& value) {
  if (value.isAbsent()) return std::nullopt;
  return Writer().Write(value);
}

Value ReadDifferenceText(std::string_view text) {
  return Reader(text).ReadWhole();
}

}  // namespace glimmora::core
