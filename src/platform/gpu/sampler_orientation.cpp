/*
 * Rewrites shader text so that chosen samplers are read with v flipped, working on plain strings
 * rather than a parse tree. WithoutComments gives a copy of equal length, so offsets found in it
 * also index the real source. CoordinateStarts decides whether a sampler's uses can be rewritten
 * and where each coordinate begins, and ArgumentEnd finds where it stops. TurnSamplers wraps those
 * ranges in a call, then inserts the function that does the flip.
 */
#include "platform/gpu/sampler_orientation.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace glimmora::gpu {
namespace {

// The text with its comments blanked out, every other character where it was.
std::string WithoutComments(const std::string& text) {
  std::string code = text;
  for (size_t i = 0; i + 1 < code.size(); ++i) {
    if (code[i] == '/' && code[i + 1] == '/') {
      while (i < code.size() && code[i] != '\n') code[i++] = ' ';
    } else if (code[i] == '/' && code[i + 1] == '*') {
      while (i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/')) {
        if (code[i] != '\n') code[i] = ' ';
        ++i;
      }
      // Both closing characters go at once; the loop then steps onto the second, already blank, so
      // that '/' cannot open another comment with what follows it.
      if (i + 1 < code.size()) code[i] = code[i + 1] = ' ';
    }
  }
  return code;
}

bool IdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Positions where the identifier appears as a whole word.
std::vector<size_t> Occurrences(const std::string& text, const std::string& name) {
  std::vector<size_t> found;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) {
    const bool before = at > 0 && IdentifierChar(text[at - 1]);
    const bool after = at + name.size() < text.size() && IdentifierChar(text[at + name.size()]);
    // A search for "uTex" finds it inside "uTex2" and "myuTex" too; the neighbouring characters
    // rule those out.
    if (!before && !after) found.push_back(at);
  }
  return found;
}

// Returns text.size() when only blanks are left, so callers test the bound before reading.
size_t SkipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

std::vector<std::string> DeclaredSamplers(const std::string& source) {
  const std::string text = WithoutComments(source);
  std::vector<std::string> names;
  // Matched literally, so a declaration with a precision word or other spacing is not listed and
  // its sampler is left unturned.
  const std::string key = "uniform sampler2D ";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    size_t begin = SkipBlanks(text, at + key.size()), end = begin;
    while (end < text.size() && IdentifierChar(text[end])) ++end;
    // The ';' must follow the name: "uniform sampler2D a[2];" stops at '[' and is not listed.
    if (SkipBlanks(text, end) < text.size() && text[SkipBlanks(text, end)] == ';' && end > begin)
      names.push_back(text.substr(begin, end - begin));
  }
  return names;
}

namespace {

// Where the coordinate argument of a texture call ends (its top-level ',' or closing ')'), or npos.
size_t ArgumentEnd(const std::string& text, size_t from) {
  // Counts brackets opened inside the argument. In "vec2(a, b), 0.5)" the first comma is at depth
  // 1 and is passed over; the second, at depth 0, ends the argument.
  int depth = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') {
      if (depth == 0) return c == ')' ? i : std::string::npos;
      --depth;
    }
    if (c == ',' && depth == 0) return i;
    if (c == ';' || c == '{' || c == '}') return std::string::npos;
  }
  return std::string::npos;
}

// The start of the coordinate of each use of the sampler, when every use but its declaration is
// `texture(NAME, ...`; nothing otherwise.
std::optional<std::vector<size_t>> CoordinateStarts(const std::string& text, const std::string& name) {
  // Stays empty for a sampler that is declared but not used; that is still a result, so such a
  // sampler counts as turnable.
  std::vector<size_t> starts;
  for (size_t at : Occurrences(text, name)) {
    // The declaration.
    const std::string declaration = "sampler2D";
    size_t back = at;
    while (back > 0 && std::isspace(static_cast<unsigned char>(text[back - 1]))) --back;
    if (back >= declaration.size() &&
        text.compare(back - declaration.size(), declaration.size(), declaration) == 0)
      continue;
    // texture ( NAME ,
    while (back > 0 && std::isspace(static_cast<unsigned char>(text[back - 1]))) --back;
    if (back == 0 || text[back - 1] != '(') return std::nullopt;
    size_t call = back - 1;
    while (call > 0 && std::isspace(static_cast<unsigned char>(text[call - 1]))) --call;
    const std::string texture = "texture";
    // "texture" must be the whole function name: "mytexture(" and "texture2D(" both make the
    // sampler unturnable.
    if (call < texture.size() || text.compare(call - texture.size(), texture.size(), texture) != 0 ||
        (call > texture.size() && IdentifierChar(text[call - texture.size() - 1])))
      return std::nullopt;
    const size_t comma = SkipBlanks(text, at + name.size());
    if (comma >= text.size() || text[comma] != ',') return std::nullopt;
    // Checked here so that TurnSamplers can use the end without testing for npos.
    if (ArgumentEnd(text, comma + 1) == std::string::npos) return std::nullopt;
    starts.push_back(comma + 1);
  }
  return starts;
}

}  // namespace

std::vector<std::string> TurnableSamplers(const std::string& source) {
  std::vector<std::string> turnable;
  const std::string code = WithoutComments(source);
  for (const std::string& name : DeclaredSamplers(source))
    if (CoordinateStarts(code, name)) turnable.push_back(name);
  return turnable;
}

// The names should be distinct: a second pass over the same name would wrap the coordinate again
// and undo the flip.
std::string TurnSamplers(const std::string& source, const std::vector<std::string>& samplers) {
  std::string text = source;
  bool turned = false;
  for (const std::string& name : samplers) {
    // Blanked afresh for each name, because the previous name's insertions moved the offsets.
    const std::string code = WithoutComments(text);
    const std::optional<std::vector<size_t>> starts = CoordinateStarts(code, name);
    const size_t declaration = code.find("uniform sampler2D " + name);
    if (!starts || declaration == std::string::npos) continue;
    // From the last use back, so earlier positions stay valid.
    for (auto it = starts->rbegin(); it != starts->rend(); ++it) {
      const size_t end = ArgumentEnd(code, *it);
      // "texture(uTex, uv)" becomes "texture(uTex, GlimmoraTurned( uv))"; a v of 0.25 is then read
      // at 0.75.
      text.replace(*it, end - *it, " GlimmoraTurned(" + text.substr(*it, end - *it) + ")");
    }
    turned = true;
  }
  if (!turned) return text;
  // The turn, right after the first of the turned samplers' declarations (before any of their uses).
  const std::string code = WithoutComments(text);
  // npos is the largest size_t, so a name without a declaration never wins the std::min.
  size_t first = std::string::npos;
  for (const std::string& name : samplers) first = std::min(first, code.find("uniform sampler2D " + name));
  text.insert(code.find(';', first) + 1, "\nvec2 GlimmoraTurned(vec2 uv) { return vec2(uv.x, 1.0 - uv.y); }");
  return text;
}

}  // namespace glimmora::gpu
