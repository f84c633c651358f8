#include "core/helpers/char_class.h"

#include <cctype>

namespace glimmora::core {

std::optional<bool> InNamedClass(char name, unsigned char c) {
  const int ch = c;
  bool in;
  switch (std::tolower(static_cast<unsigned char>(name))) {
    case 'a':
      in = std::isalpha(ch);
      break;
    case 'c':
      in = std::iscntrl(ch);
      break;
    case 'd':
      in = std::isdigit(ch);
      break;
    case 'g':
      in = std::isgraph(ch);
      break;
    case 'l':
      in = std::islower(ch);
      break;
    case 'p':
      in = std::ispunct(ch);
      break;
    case 's':
      in = std::isspace(ch);
      break;
    case 'u':
      in = std::isupper(ch);
      break;
    case 'w':
      in = std::isalnum(ch);
      break;
    case 'x':
      in = std::isxdigit(ch);
      break;
    default:
      return std::nullopt;
  }
  return std::isupper(static_cast<unsigned char>(name)) ? !in : in;
}

std::optional<CharClass> CharClass::Parse(std::string_view body) {
  if (body.empty()) return std::nullopt;
  CharClass cls;
  for (size_t i = 0; i < body.size(); ++i) {
    const auto c = static_cast<unsigned char>(body[i]);
    if (c == '%') {
      if (i + 1 == body.size()) return std::nullopt;
      const char name = body[++i];
      if (InNamedClass(name, 'a')) {
        for (int b = 0; b < 256; ++b)
          if (*InNamedClass(name, static_cast<unsigned char>(b))) cls.set_.set(static_cast<size_t>(b));
      } else {
        cls.set_.set(static_cast<unsigned char>(name));
      }
    } else if (i + 2 < body.size() && body[i + 1] == '-') {
      const auto last = static_cast<unsigned char>(body[i + 2]);
      for (unsigned b = c; b <= last; ++b) cls.set_.set(b);
      i += 2;
    } else {
      cls.set_.set(c);
    }
  }
  return cls;
}

}  // namespace glimmora::core
