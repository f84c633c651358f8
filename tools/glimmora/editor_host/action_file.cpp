/*
 * Reads an editor action file into a list of checked statements, or refuses the whole file at the
 * first bad line. Each line that is neither blank nor a comment goes through the same steps: its
 * name is looked up in the table of statements, the rest of the line is split into typed
 * arguments, and the row's check judges their number and kinds. A last step makes sure that each
 * $NAME was kept by an earlier line. Nothing is carried out here, so a bad last line is reported
 * before any statement could run.
 */
#include "editor_host/action_file.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string_view>

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

// Upper bound of `frames N`, itself allowed. The refusal text in Frames spells the number out, so
// change both together.
constexpr std::int64_t kMostFrames = 100000;

// The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8 text can
// be. The dot counts as part of a word, so `a.b` is one word.
bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// One quoted text from `at` (the opening quote), escapes \\, \' and \"; none when it is not closed.
std::optional<std::string> Quoted(std::string_view line, std::size_t& at) {
  // `at` is left just past the closing quote, where the caller goes on reading.
  const char quote = line[at++];
  std::string text;
  while (at < line.size()) {
    const char c = line[at++];
    if (c == quote) return text;
    if (c == '\\' && at < line.size()) {
      // Whatever follows a backslash is taken as it stands, so `\n` gives the letter n and not a
      // line break. A backslash that ends the line falls through, and the text then counts as not
      // closed.
      text += line[at++];
      continue;
    }
    text += c;
  }
  return std::nullopt;
}

// A token without `.`, `e` or `E` is read as a whole number, others as floating point: `12` gives
// Int, `1.5` and `1e3` give Num. The copy is needed because strtoll and strtod want a terminated
// string, and the test on `end` demands that the whole token was used, so `12x` gives none.
std::optional<value::Value> Number(std::string_view token) {
  const std::string text(token);
  char* end = nullptr;
  if (text.find_first_of(".eE") == std::string::npos) {
    const long long whole = std::strtoll(text.c_str(), &end, 10);
    if (end && *end == '\0' && end != text.c_str()) return value::Int(whole);
    return std::nullopt;
  }
  const double number = std::strtod(text.c_str(), &end);
  if (end && *end == '\0' && end != text.c_str()) return value::Num(number);
  return std::nullopt;
}

// The line's arguments after its name; a message in `error` for one that is no argument.
std::optional<std::vector<ActionArgument>> Arguments(std::string_view line, std::size_t at,
                                                     const std::string& folder, std::string& error) {
  std::vector<ActionArgument> args;
  while (true) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    // The only successful way out; a statement with nothing after its name gets an empty list.
    if (at >= line.size()) return args;
    ActionArgument arg;
    const char c = line[at];
    if (c == '\'' || c == '"') {
      std::optional<std::string> text = Quoted(line, at);
      if (!text) {
        error = "a quoted text is not closed";
        return std::nullopt;
      }
      arg.literal = value::Value(*text);
    } else if (c == '@') {
      ++at;
      std::optional<std::string> text =
          at < line.size() && (line[at] == '\'' || line[at] == '"') ? Quoted(line, at) : std::nullopt;
      if (!text) {
        error = "@ is followed by a quoted content path";
        return std::nullopt;
      }
      arg.kind = ActionArgument::Kind::Content;
      arg.text = *text;
    } else {
      const std::size_t start = at;
      while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
      const std::string_view token = line.substr(start, at - start);
      if (token == "true" || token == "false") {
        arg.literal = value::Bool(token == "true");
      } else if (token == "nil") {
        arg.literal = value::Value();
      } else if (token == "$DIR") {
        // Must be tested before the $NAME form, which would otherwise take DIR for the name of a
        // kept id.
        arg.literal = value::Value(folder);
      } else if (token.size() > 1 && token.front() == '$' &&
                 std::all_of(token.begin() + 1, token.end(), WordChar)) {
        arg.kind = ActionArgument::Kind::Kept;
        arg.text = std::string(token.substr(1));
      } else if (std::optional<value::Value> number = Number(token)) {
        // Numbers are tried before words because digits and dots are word characters too. `1.5`
        // becomes a number here, while `3d` fails as a number and is then refused as a word for
        // its leading digit.
        arg.literal = *number;
      } else if (std::all_of(token.begin(), token.end(), WordChar) &&
                 !std::isdigit(static_cast<unsigned char>(token.front()))) {
        arg.kind = ActionArgument::Kind::Word;
        arg.text = std::string(token);
      } else {
        error = "'" + std::string(token) + "' is no argument";
        return std::nullopt;
      }
    }
    args.push_back(std::move(arg));
  }
}

// Both tests count: @'CPATH' holds its text in `arg.text` with kind Content, so it does not pass
// where a plain quoted text is asked for.
bool IsText(const ActionArgument& arg) {
  return arg.kind == ActionArgument::Kind::Literal && arg.literal.isString();
}

// The argument forms: each row checks a statement's arguments and says what is wrong.
using Check = std::function<std::string(ActionStatement&)>;

std::string Count(const ActionStatement& s, std::size_t n, const char* form) {
  return s.args.size() == n ? std::string() : s.name + " takes " + form;
}

std::string Texts(const ActionStatement& s, std::size_t n, const char* form) {
  if (std::string wrong = Count(s, n, form); !wrong.empty()) return wrong;
  for (const ActionArgument& arg : s.args)
    if (!IsText(arg)) return s.name + " takes " + form + " as quoted texts";
  return {};
}

std::string File(ActionStatement& s) {
  if (std::string wrong = Texts(s, 1, "one FILE"); !wrong.empty()) return wrong;
  const std::string& path = s.Text(0);
  // The prefix is dropped only for the test; the statement keeps the path as written. `proj:`
  // alone leaves an empty path, which is refused.
  const std::string plain = path.rfind("proj:", 0) == 0 ? path.substr(5) : path;
  if (!IsRelativeInside(plain)) return "'" + path + "' is absolute or leaves its folder";
  return {};
}

std::string None(ActionStatement& s) {
  return Count(s, 0, "no argument");
}

std::string Frames(ActionStatement& s) {
  if (s.args.size() != 1 || !s.args[0].literal.isInteger() || s.args[0].kind != ActionArgument::Kind::Literal)
    return "frames takes one whole number N";
  const std::int64_t n = *s.args[0].literal.asInteger();
  if (n < 1 || n > kMostFrames) return "frames " + std::to_string(n) + " is outside 1 to 100000";
  return {};
}

std::string Command(ActionStatement& s) {
  if (s.args.empty() || s.args[0].kind != ActionArgument::Kind::Word) return s.name + " takes a MODULE first";
  const std::size_t n = s.args.size();
  // Only `cmd` can keep an id. With `cmd m 'x' as id` there are four arguments: `id` goes to
  // keepAs and the list shrinks to `m 'x'`. At least three are required so that the MODULE itself
  // is never taken for `as`.
  if (s.name == "cmd" && n >= 3 && s.args[n - 2].kind == ActionArgument::Kind::Word &&
      s.args[n - 2].text == "as") {
    if (s.args[n - 1].kind != ActionArgument::Kind::Word) return "as takes a NAME";
    s.keepAs = s.args[n - 1].text;
    s.args.resize(n - 2);
  }
  // Runs after the `as NAME` tail is cut off, since those two words would be refused here. In a
  // `query` they stay in the list and are refused.
  for (std::size_t i = 1; i < s.args.size(); ++i)
    if (s.args[i].kind == ActionArgument::Kind::Word)
      return "'" + s.args[i].text + "' is no literal, $DIR, $NAME or @'CPATH'";
  return {};
}

// dump CPATH [game]
std::string Dump(ActionStatement& s) {
  const std::size_t n = s.args.size();
  if (n < 1 || n > 2 || !IsText(s.args[0]) ||
      (n == 2 && (s.args[1].kind != ActionArgument::Kind::Word || s.args[1].text != "game")))
    return "dump takes a quoted CPATH and, for the game scene, game";
  return {};
}

// wrap CPATH OP ARG...
std::string Wrap(ActionStatement& s) {
  if (s.args.size() < 2 || !IsText(s.args[0]) || s.args[1].kind != ActionArgument::Kind::Word)
    return "wrap takes a quoted CPATH and an OP";
  for (std::size_t i = 2; i < s.args.size(); ++i)
    if (s.args[i].kind == ActionArgument::Kind::Word)
      return "'" + s.args[i].text + "' is no literal, $DIR, $NAME or @'CPATH'";
  return {};
}

// wraplabel CPATH LABEL
std::string WrapLabel(ActionStatement& s) {
  if (s.args.size() != 2 || !IsText(s.args[0]) || s.args[1].kind != ActionArgument::Kind::Literal)
    return "wraplabel takes a quoted CPATH and a literal LABEL";
  return {};
}

// selftest CPATH all | selftest CPATH step N
std::string SelfTest(ActionStatement& s) {
  const char* form = "selftest takes a quoted CPATH and all, or step N";
  if (s.args.size() < 2 || !IsText(s.args[0]) || s.args[1].kind != ActionArgument::Kind::Word) return form;
  if (s.args[1].text == "all") return s.args.size() == 2 ? std::string() : form;
  // The count is tested before args[2] is looked at, so the order of these conditions matters.
  if (s.args[1].text != "step" || s.args.size() != 3 || s.args[2].kind != ActionArgument::Kind::Literal ||
      !s.args[2].literal.isInteger())
    return form;
  if (*s.args[2].literal.asInteger() < 1) return "selftest step takes a count from 1";
  return {};
}

struct Row {
  std::string_view name;
  Check check;
};

const std::vector<Row>& Statements() {
  // Built once and returned by reference, so the begin and end iterators the reader takes from
  // separate calls belong to the same vector. A new statement needs a row here to be accepted.
  static const std::vector<Row> rows = {
      {"open", File},
      {"save", File},
      {"play", None},
      {"stop", None},
      {"frames", Frames},
      {"cmd", Command},
      {"query", Command},
      {"undo", None},
      {"redo", None},
      {"select", [](ActionStatement& s) { return Texts(s, 1, "one CPATH"); }},
      {"press", [](ActionStatement& s) { return Texts(s, 3, "CPATH SCRIPT MEMBER"); }},
      {"catalogue", None},
      {"dump", Dump},
      {"dumpcontext", [](ActionStatement& s) { return Texts(s, 1, "one CPATH"); }},
      {"dumpclassify", [](ActionStatement& s) { return Texts(s, 1, "one CPATH"); }},
      {"wrap", Wrap},
      {"wraplabel", WrapLabel},
      {"selftest", SelfTest},
  };
  return rows;
}

}  // namespace

// Judges the path by its parts alone, without touching the disk. `a/../b` is refused although it
// would end up inside, while `a..b` passes because no whole part is `..`.
bool IsRelativeInside(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return false;
  for (const fs::path& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

std::optional<EditorActionFile> ReadEditorActionFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": the editor action file cannot be read";
    return std::nullopt;
  }
  EditorActionFile file;
  // Made absolute at reading time against the current directory, so $DIR does not change if that
  // directory does later.
  file.folder = fs::absolute(fs::path(path)).parent_path().lexically_normal().string();
  std::string line;
  std::set<std::string> kept;  // the names of ids kept so far
  for (int number = 1; std::getline(in, line); ++number) {
    std::size_t at = line.find_first_not_of(" \t\r");
    if (at == std::string::npos || line[at] == '#') continue;
    // Lines ending in CR LF leave the CR behind, and it would stick to a bare name such as `undo`.
    // `at` stays valid because it points at a character that is not a CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t end = line.find_first_of(" \t", at);
    ActionStatement statement;
    statement.line = number;
    statement.name = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const auto row = std::find_if(Statements().begin(), Statements().end(),
                                  [&](const Row& r) { return r.name == statement.name; });
    auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (row == Statements().end()) return fail("unknown statement '" + statement.name + "'");
    std::string why;
    std::optional<std::vector<ActionArgument>> args =
        Arguments(line, end == std::string::npos ? line.size() : end, file.folder, why);
    if (!args) return fail(why);
    statement.args = std::move(*args);
    // The check may change the statement: Command moves the name after `as` into keepAs, which the
    // steps below rely on.
    if (std::string wrong = row->check(statement); !wrong.empty()) return fail(wrong);
    // Looked up before this line's own name is added, so a `cmd` cannot use the id it is about to
    // keep. This proves only the order of lines, not that the earlier command gave an id.
    for (const ActionArgument& arg : statement.args)
      if (arg.kind == ActionArgument::Kind::Kept && !kept.count(arg.text))
        return fail("$" + arg.text + " is kept by no earlier 'cmd ... as " + arg.text + "'");
    if (!statement.keepAs.empty()) kept.insert(statement.keepAs);
    file.statements.push_back(std::move(statement));
  }
  // A file with only blank lines and comments succeeds with no statements.
  return file;
}

}  // namespace glimmora::host
