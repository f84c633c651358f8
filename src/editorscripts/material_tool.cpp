/*
 * Creates material files and saves a material's current parameters by editing shader text.
 * CreateMat writes a fixed starting text to a path that is still free. SaveOneMat reads the shader
 * material's text, turns the entity's parameters into number texts, anchors relative includes to
 * the shader's folder, merges the numbers into the PARAMETERS block and writes the result to the
 * entity's own path. The text is edited in place and not parsed as a whole, so the define's other
 * settings are carried over as they stand.
 */
#include "editorscripts/material_tool.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/logging.h"
#include "editorscripts/file_utility.h"
#include "maths/maths.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_system.h"
#include "value/text_form.h"

namespace glimmora::editorscripts {
namespace {

namespace fs = std::filesystem;

// The result is a view into the argument, so it must not outlive that text. Line breaks are not
// trimmed.
std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Binary mode keeps the line endings as they are in the file. An empty file gives an empty string,
// and only one that cannot be opened gives nullopt.
std::optional<std::string> ReadFile(const std::string& full) {
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const std::string& full, const std::string& text) {
  std::error_code ignored;
  // The error is ignored because opening the file below fails when the folder is missing, and that
  // turns the answer false.
  fs::create_directories(fs::path(full).parent_path(), ignored);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A float component in its shortest form that reads back as the same float (0.9f is "0.9", not the
// double it widens to).
std::string FloatText(float f) {
  // A float in shortest form needs at most about 15 characters (sign, nine digits, point,
  // exponent), so 32 suffice. to_chars writes no terminating zero, hence the string is built from
  // the range up to end.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, f);
  return error == std::errc() ? std::string(buffer, end) : value::NumberText(f);
}

// GetVolume is called with indexes from 1, and count must not exceed the vector's size. Components
// 1, 0.5 and 0 give "1 0.5 0".
template <class V>
std::string Numbers(const V& v, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? " " : "") + FloatText(maths::GetVolume(v, i));
  return text;
}

// The item's name ("NAME = ..." -> "NAME").
std::string_view ItemName(std::string_view item) {
  const std::size_t equals = item.find('=');
  return Trimmed(equals == std::string_view::npos ? item : item.substr(0, equals));
}

// The items of a PARAMETERS value "{ a, b \n c }": split by commas and line breaks, empty ones
// skipped.
std::vector<std::string> Items(std::string_view body) {
  // "A = 1, , B = 2" gives "A = 1" and "B = 2". Commas split wherever they stand, so a single
  // item's value cannot contain one.
  std::vector<std::string> items;
  std::string current;
  for (char c : body) {
    if (c == ',' || c == '\n') {
      if (!Trimmed(current).empty()) items.emplace_back(Trimmed(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // The last item has no separator after it and is added here.
  if (!Trimmed(current).empty()) items.emplace_back(Trimmed(current));
  return items;
}

// A RANGE item keeps its range and takes the number as its default.
std::string ItemWith(std::string_view item, const std::string& name, const std::string& numbers) {
  // "GLOSS = RANGE 0 1 0.2" with the number 0.9 becomes "GLOSS = RANGE 0 1 0.9"; any other value,
  // such as "GLOSS = 0.2", is replaced whole.
  const std::size_t equals = item.find('=');
  const std::string_view value = equals == std::string_view::npos ? "" : Trimmed(item.substr(equals + 1));
  if (value.starts_with("RANGE")) {
    std::istringstream words{std::string(value)};
    std::string range, floor, ceil;
    words >> range >> floor >> ceil;
    return name + " = RANGE " + floor + " " + ceil + " " + numbers;
  }
  return name + " = " + numbers;
}

// Puts all items on one line: "PARAMETERS = { A = 1, B = 2 }", or "PARAMETERS = { }" without
// items.
std::string Block(const std::vector<std::string>& items) {
  std::string block = "PARAMETERS = {";
  for (std::size_t i = 0; i < items.size(); ++i) block += (i ? ", " : " ") + items[i];
  return block + " }";
}

}  // namespace

// Its includes carry a prefix, so AnchoredIncludes leaves them alone when a material made from
// this text is saved. WithParameters depends on the #MATERIAL_DEFINE and #END_DEFINE markers being
// there.
const char* const kNewMaterialText =
    "#include \"comm:documents/material/shaders/transform.shader\"\n"
    "#include \"comm:documents/material/shaders/sampling.shader\"\n"
    "#include \"comm:documents/material/shaders/outputs.shader\"\n"
    "\n"
    "#MATERIAL_DEFINE NewMaterial\n"
    "RENDER_QUEUE = OPAQUE\n"
    "ALPAH_MODE = { ALPAH_OFF }\n"
    "DRAW_MODE = { CULL_FACE_BACK, DEPTH_MASK_ON, DEPTH_TEST_ON }\n"
    "VERTEX_SHADER = { \"TransformPosition\" }\n"
    "FRAGMENT_SHADER = { \"SampleDiffuse\", \"OutputColor\" }\n"
    "PARAMETERS = { TEXTURE_DIFFUSE = TEXTURE2D }\n"
    "#END_DEFINE\n";

// Answers nullopt for a value that is not a number, vector or colour; SaveOneMat then leaves that
// parameter's item as the shader text has it.
std::optional<std::string> ParameterNumbers(const value::Value& v) {
  if (v.isNumber() || v.isInteger()) return value::NumberText(v.asNumber().value_or(0.0));
  if (const auto* x = v.as<maths::vector1>()) return FloatText(x->x);
  if (const auto* x = v.as<maths::vector2>()) return Numbers(*x, 2);
  if (const auto* x = v.as<maths::vector3>()) return Numbers(*x, 3);
  if (const auto* x = v.as<maths::vector4>()) return Numbers(*x, 4);
  if (const auto* c = v.as<maths::Color>())
    return FloatText(c->r) + " " + FloatText(c->g) + " " + FloatText(c->b) + " " + FloatText(c->a);
  return std::nullopt;
}

// Works on the first define only, and returns the text unchanged when a marker is absent or the
// PARAMETERS brace does not close before #END_DEFINE. With the items A = 1 and B = TEXTURE2D, the
// numbers A 0.5 and C 2 give "PARAMETERS = { A = 0.5, B = TEXTURE2D, C = 2 }".
std::string WithParameters(std::string_view text,
                           const std::vector<std::pair<std::string, std::string>>& numbers) {
  const std::size_t define = text.find("#MATERIAL_DEFINE");
  if (define == std::string_view::npos) return std::string(text);
  const std::size_t end = text.find("#END_DEFINE", define);
  if (end == std::string_view::npos) return std::string(text);
  // The PARAMETERS line of the define, from its key to its closing brace (or its line's end).
  std::size_t from = std::string_view::npos, to = std::string_view::npos;
  std::vector<std::string> items;
  // at stands on the line break before the line examined, so the search begins with the line after
  // #MATERIAL_DEFINE.
  for (std::size_t at = text.find('\n', define); at != std::string_view::npos && at < end;
       at = text.find('\n', at + 1)) {
    const std::string_view line = Trimmed(text.substr(at + 1, text.find('\n', at + 1) - at - 1));
    if (!line.starts_with("PARAMETERS")) continue;
    // from points at the key and not at the line's start, which keeps the indentation in front of
    // it.
    from = text.find("PARAMETERS", at + 1);
    const std::size_t open = text.find('{', from), eol = text.find('\n', from);
    // An opening brace on the key's line lets the block run over several lines up to its closing
    // brace. Without one, the value ends with the line, whose break stays in the text.
    if (open != std::string_view::npos && open < eol) {
      const std::size_t close = text.find('}', open);
      if (close == std::string_view::npos || close > end) return std::string(text);
      items = Items(text.substr(open + 1, close - open - 1));
      to = close + 1;
    } else {
      const std::size_t equals = text.find('=', from);
      if (equals < eol) items = Items(text.substr(equals + 1, eol - equals - 1));
      to = eol;
    }
    break;
  }
  // Items keep their order. A name that occurs twice is updated in both places, and a name not
  // listed is appended at the end.
  for (const auto& [name, value] : numbers) {
    bool found = false;
    for (std::string& item : items)
      if (ItemName(item) == name) {
        item = ItemWith(item, name, value);
        found = true;
      }
    if (!found) items.push_back(name + " = " + value);
  }
  // Without a PARAMETERS line, the block is inserted as a line of its own right before
  // #END_DEFINE.
  if (from == std::string_view::npos)
    return std::string(text.substr(0, end)) + Block(items) + "\n" + std::string(text.substr(end));
  return std::string(text.substr(0, from)) + Block(items) + std::string(text.substr(to));
}

// folder must end in "/" or be a bare prefix, as GetParentDirectory gives it, because the path is
// appended directly. With "proj:fx/", the include "noise.shader" becomes "proj:fx/noise.shader".
std::string AnchoredIncludes(std::string_view text, const std::string& folder) {
  std::string out;
  std::size_t at = 0;
  // The bound includes text.size(), so a text ending in a line break gets one last empty line that
  // adds nothing, and its final break is kept.
  while (at <= text.size()) {
    const std::size_t eol = text.find('\n', at);
    const std::string_view line =
        text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
    const std::string_view trimmed = Trimmed(line);
    const std::size_t open = line.find('"'),
                      close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (trimmed.starts_with("#include") && close != std::string_view::npos) {
      const std::string_view path = line.substr(open + 1, close - open - 1);
      const bool anchored = !corelib::PathPrefixOf(path).empty() || fs::path(path).is_absolute();
      out += anchored ? std::string(line) : "#include \"" + folder + std::string(path) + "\"";
    } else {
      out += line;
    }
    if (eol == std::string_view::npos) break;
    out += '\n';
    at = eol + 1;
  }
  return out;
}

// A FileUtility holds only a reference to the file service, so a temporary one is enough to apply
// the same path rules here.
std::optional<std::string> MaterialTool::FullPath(const std::string& path) const {
  return FileUtility(files_).FullPath(path);
}

bool MaterialTool::CreateMat(const std::string& path) const {
  const std::optional<std::string> full = FullPath(path);
  if (!full) return false;
  std::error_code ignored;
  // An existing file is never overwritten. If the check itself fails, exists answers false and
  // WriteFile decides.
  if (fs::exists(*full, ignored)) {
    core::ERROR("mattool: '" + path + "' exists already; kept as it is");
    return false;
  }
  if (!WriteFile(*full, kNewMaterialText)) {
    core::ERROR("mattool: cannot write the material file '" + path + "'");
    return false;
  }
  return true;
}

bool MaterialTool::SaveOneMat(tamrixcore::MaterialEntity& entity,
                              const std::optional<std::string>& shaderPath) const {
  // This comes first because the shader path read below decides which text is saved. With no
  // shader path, the material's own file is its source and is rewritten.
  if (shaderPath) entity.ChangeShaderPath(*shaderPath);
  const std::string& target = entity.GetPath();
  const std::string& shader = entity.GetShaderPath().empty() ? target : entity.GetShaderPath();
  if (target.empty()) {
    core::ERROR("mat: SaveOneMat needs a material made from a file");
    return false;
  }
  const std::optional<std::string> into = FullPath(target), from = FullPath(shader);
  // The text is read completely before anything is written, since source and target can be the
  // same file and WriteFile truncates it on opening.
  const std::optional<std::string> text = from ? ReadFile(*from) : std::nullopt;
  if (!into || !text) {
    core::ERROR("mat: the shader material '" + shader + "' cannot be read");
    return false;
  }
  std::vector<std::pair<std::string, std::string>> numbers;
  // Parameters without a number form or a slot name are skipped, so their items in the shader text
  // stay as they are.
  for (const auto& [slot, v] : entity.Parameters()) {
    const std::string& name = slots_.GetSlotName(slot);
    if (const std::optional<std::string> n = ParameterNumbers(v); n && !name.empty())
      numbers.emplace_back(name, *n);
  }
  const std::string folder = FileUtility::GetParentDirectory(shader);
  // Includes are anchored only when the shader path has a prefix, such as "proj:fx/glow.material"
  // with the folder "proj:fx/". For a full path the text is used as read.
  const std::string anchored =
      corelib::PathPrefixOf(shader).empty() ? *text : AnchoredIncludes(*text, folder);
  if (!WriteFile(*into, WithParameters(anchored, numbers))) {
    core::ERROR("mat: cannot write the material file '" + target + "'");
    return false;
  }
  return true;
}

}  // namespace glimmora::editorscripts
