/*
 * Turns material text into a definition in one forward pass over its lines. The outer loop handles
 * the top-level lines and hands each define block to an inner loop, which splits KEY = value,
 * gathers braced values and passes them to a reader chosen by key. Both loops and the block
 * gatherer move one shared line cursor, which also supplies the line number in messages. The first
 * bad value is logged and ends the parse with no result, while an unknown key in a define is only
 * warned about.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/material_text/material_definition.h"

namespace glimmora::material_text {
namespace {

// Returns a view into the same text. The casts are needed because isspace is undefined for
// negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Removes a "//" comment that is not inside double quotes.
std::string_view StripComment(std::string_view line) {
  // Quote state starts afresh on each line, so a path such as "a//b" is kept whole while an
  // unclosed quote affects its own line alone.
  bool quoted = false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

// Blank items are dropped, so "a, ,b," gives a and b. ReadBlock relies on this, since it adds a
// comma at each line break.
std::vector<std::string_view> SplitItems(std::string_view list) {
  std::vector<std::string_view> items;
  size_t start = 0;
  // Runs one past the end so that the last item is closed without a trailing comma.
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ',') {
      std::string_view item = Trim(list.substr(start, i - start));
      if (!item.empty()) items.push_back(item);
      start = i + 1;
    }
  }
  return items;
}

// Names match exactly, including case; an unknown name gives nothing and the caller reports it.
template <typename E>
std::optional<E> Lookup(const std::map<std::string_view, E>& names, std::string_view name) {
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

const std::map<std::string_view, BlendFactor> kBlendFactors = {
    {"ZERO", BlendFactor::Zero},
    {"ONE", BlendFactor::One},
    {"SRC_COLOR", BlendFactor::SrcColor},
    {"ONE_MINUS_SRC_COLOR", BlendFactor::OneMinusSrcColor},
    {"DST_COLOR", BlendFactor::DstColor},
    {"ONE_MINUS_DST_COLOR", BlendFactor::OneMinusDstColor},
    {"SRC_ALPHA", BlendFactor::SrcAlpha},
    {"ONE_MINUS_SRC_ALPHA", BlendFactor::OneMinusSrcAlpha},
    {"DST_ALPHA", BlendFactor::DstAlpha},
    {"ONE_MINUS_DST_ALPHA", BlendFactor::OneMinusDstAlpha},
    {"SRC_ALPHA_SATURATE", BlendFactor::SrcAlphaSaturate},
};

// Shared by the depth function in DRAW_MODE and the stencil function.
const std::map<std::string_view, CompareFunc> kCompareFuncs = {
    {"NEVER", CompareFunc::Never},         {"LESS", CompareFunc::Less},
    {"EQUAL", CompareFunc::Equal},         {"LEQUAL", CompareFunc::LessEqual},
    {"GREATER", CompareFunc::Greater},     {"NOTEQUAL", CompareFunc::NotEqual},
    {"GEQUAL", CompareFunc::GreaterEqual}, {"ALWAYS", CompareFunc::Always},
};

const std::map<std::string_view, StencilOp> kStencilOps = {
    {"KEEP", StencilOp::Keep},
    {"ZERO", StencilOp::Zero},
    {"REPLACE", StencilOp::Replace},
    {"INCR", StencilOp::Increment},
    {"DECR", StencilOp::Decrement},
    {"INVERT", StencilOp::Invert},
    {"INCR_WRAP", StencilOp::IncrementWrap},
    {"DECR_WRAP", StencilOp::DecrementWrap},
};

const std::map<std::string_view, RenderQueue> kQueues = {
    {"BACKGROUND", RenderQueue::Background},
    {"OPAQUE", RenderQueue::Opaque},
    {"TRANSPARENT", RenderQueue::Transparent},
    {"OVERLAY", RenderQueue::Overlay},
};

// Meant for one Run. It holds views into the caller's text and source name, so both must stay
// alive until Run returns; the result holds its own string copies.
class Parser {
 public:
  Parser(std::string_view text, std::string_view source) : source_(source) {
    size_t start = 0;
    // The "<=" gives empty text one empty line, so the line list is never empty. Error depends on
    // this when it subtracts 1 from the size.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      // Accepts text with CR LF line ends.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  std::optional<MaterialDefinition> Run() {
    MaterialDefinition out;
    // The cursor is a member because ParseDefine moves it too: it returns on the #END_DEFINE line
    // and the increment here steps past it.
    for (line_ = 0; line_ < lines_.size(); ++line_) {
      std::string_view line = Trim(StripComment(lines_[line_]));
      if (line.empty()) continue;
      if (line.starts_with("#include")) {
        std::string_view rest = Trim(line.substr(8));
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
          return Fail("#include needs a quoted path");
        out.includes.emplace_back(rest.substr(1, rest.size() - 2));
      } else if (line.starts_with("#LIGHTING_")) {
        // The line is already trimmed, so a blank inside it means that a name follows. The keyword
        // is stored with its "#".
        size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos) return Fail("a lighting line needs a material name");
        out.lighting.push_back({std::string(line.substr(0, blank)), std::string(Trim(line.substr(blank)))});
      } else if (line.starts_with("#OUTPUT")) {
        const std::string_view flag = Trim(line.substr(7));
        if (flag != "TRUE" && flag != "FALSE") return Fail("#OUTPUT takes TRUE or FALSE");
        out.output = flag == "TRUE";
      } else if (line.starts_with("#MATERIAL_DEFINE")) {
        std::string_view name = Trim(line.substr(16));
        if (name.empty()) return Fail("#MATERIAL_DEFINE needs a name");
        auto define = ParseDefine(std::string(name));
        // ParseDefine has already logged the fault, so nothing is added here.
        if (!define) return std::nullopt;
        out.defines.push_back(std::move(*define));
      } else {
        return Fail("unexpected line \"" + std::string(line) + "\"");
      }
    }
    if (out.defines.empty()) {
      Error("no #MATERIAL_DEFINE block");
      return std::nullopt;
    }
    return out;
  }

 private:
  std::optional<MaterialDefine> ParseDefine(std::string name) {
    MaterialDefine define;
    define.name = std::move(name);
    // The first increment moves off the #MATERIAL_DEFINE line itself.
    for (++line_; line_ < lines_.size(); ++line_) {
      std::string_view line = Trim(StripComment(lines_[line_]));
      if (line.empty()) continue;
      if (line == "#END_DEFINE") return define;
      // Splits at the first "=", so "PARAMETERS = { A = 1 }" keeps the inner assignment in the
      // value.
      size_t eq = line.find('=');
      if (eq == std::string_view::npos)
        return FailDefine("expected KEY = value, found \"" + std::string(line) + "\"");
      std::string_view key = Trim(line.substr(0, eq));
      std::string_view value = Trim(line.substr(eq + 1));
      // A key whose value is not on its line takes the next line that is not blank (but not the
      // define's end or another "#" line).
      if (value.empty()) {
        // Looks ahead with its own index, so the cursor stays put when the next text is a "#"
        // line. The value then stays empty, and the key's reader decides whether that is allowed.
        size_t next = line_ + 1;
        while (next < lines_.size() && Trim(StripComment(lines_[next])).empty()) ++next;
        if (next < lines_.size() && !Trim(StripComment(lines_[next])).starts_with("#")) {
          line_ = next;
          value = Trim(StripComment(lines_[line_]));
        }
      }
      // Declared outside the branch because `value` becomes a view into it and must remain valid
      // through Apply.
      std::string block;
      if (value.starts_with("{")) {
        if (!ReadBlock(value, block))
          return FailDefine("the block of " + std::string(key) + " has no closing }");
        value = block;
      }
      if (!Apply(define, key, value)) return std::nullopt;
    }
    Error("#MATERIAL_DEFINE " + define.name + " has no #END_DEFINE");
    return std::nullopt;
  }

  // Gathers a { ... } value, possibly over several lines; answers the text between the braces.
  bool ReadBlock(std::string_view first, std::string& out) {
    // The first "}" closes the block, so braces do not nest. "{ A = 1" followed by "B = 2 }" gives
    // " A = 1,B = 2 ".
    std::string_view rest = first.substr(1);
    for (;;) {
      size_t close = rest.find('}');
      if (close != std::string_view::npos) {
        out.append(rest.substr(0, close));
        // The cursor is left on the closing line, from which ParseDefine moves on. Other text
        // after the brace makes the block fail.
        return Trim(rest.substr(close + 1)).empty();
      }
      out.append(rest);
      out.push_back(',');  // a line break separates items like a comma
      if (++line_ >= lines_.size()) return false;
      // The first line came in with its comment removed; later ones are read raw and need it done
      // here.
      rest = StripComment(lines_[line_]);
    }
  }

  // A queue name, optionally followed by "+" or "-" and a whole number: its place in the queue.
  bool ApplyQueue(MaterialDefine& define, std::string_view key, std::string_view value) {
    RenderState& state = define.state;
    // Without a sign the whole value is the queue name and the offset is 0. "TRANSPARENT+10" gives
    // offset 10 and "OPAQUE - 5" gives -5.
    const size_t sign = value.find_first_of("+-");
    auto queue = Lookup(kQueues, Trim(value.substr(0, sign)));
    if (!queue) return Bad(key, value);
    int offset = 0;
    if (sign != std::string_view::npos) {
      const std::string_view number = Trim(value.substr(sign + 1));
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), offset);
      // Requires the number to use up all the text after the sign, so "OPAQUE+5x" is refused.
      if (number.empty() || error != std::errc() || end != number.data() + number.size())
        return Bad(key, value);
      if (value[sign] == '-') offset = -offset;
    }
    state.queue = *queue;
    state.queueOffset = offset;
    return true;
  }

  bool ApplyColorMask(MaterialDefine& define, std::string_view key, std::string_view value) {
    RenderState& state = define.state;
    if (!value.starts_with("COLOR_")) return Bad(key, value);
    std::string_view letters = value.substr(6);
    // Starts with all channels off and turns on those named: "COLOR_RGB" leaves alpha unwritten.
    // Order and repeats of letters make no difference.
    ColorMask mask{false, false, false, false};
    if (letters != "NONE") {
      for (char c : letters) {
        if (c == 'R')
          mask.r = true;
        else if (c == 'G')
          mask.g = true;
        else if (c == 'B')
          mask.b = true;
        else if (c == 'A')
          mask.a = true;
        else
          return Bad(key, value);
      }
      // Refuses a bare "COLOR_", which would otherwise pass as a mask with nothing on.
      if (letters.empty()) return Bad(key, value);
    }
    state.color_mask = mask;
    return true;
  }

  bool ApplyBlend(MaterialDefine& define, std::string_view key, std::string_view value) {
    RenderState& state = define.state;
    auto items = SplitItems(value);
    if (items.empty()) return Bad(key, value);
    // The switch is matched in exactly this spelling. It may stand alone or with 2 or 4 factors.
    if (items[0] == "ALPAH_OFF" && (items.size() == 1 || items.size() == 3 || items.size() == 5)) {
      // Factors written behind the switch are checked, then unused while blending is off.
      for (size_t i = 1; i < items.size(); ++i)
        if (!Lookup(kBlendFactors, items[i])) return Bad(key, value);
      state.blend = BlendState{};
    } else if (items[0] == "ALPAH_BLEND" && (items.size() == 3 || items.size() == 5)) {
      BlendState blend;
      blend.enabled = true;
      auto sc = Lookup(kBlendFactors, items[1]);
      auto dc = Lookup(kBlendFactors, items[2]);
      // With two factors alpha reuses the colour pair: "ALPAH_BLEND, ONE, ZERO" sets source One
      // and destination Zero for both. Four factors give alpha its own pair.
      auto sa = items.size() == 5 ? Lookup(kBlendFactors, items[3]) : sc;
      auto da = items.size() == 5 ? Lookup(kBlendFactors, items[4]) : dc;
      if (!sc || !dc || !sa || !da) return Bad(key, value);
      blend.src_color = *sc;
      blend.dst_color = *dc;
      blend.src_alpha = *sa;
      blend.dst_alpha = *da;
      state.blend = blend;
    } else {
      return Bad(key, value);
    }
    return true;
  }

  bool ApplyDrawMode(MaterialDefine& define, std::string_view key, std::string_view value) {
    RenderState& state = define.state;
    // Items may come in any order. Each sets one field, a later item wins over an earlier one, and
    // fields not named keep their value.
    for (std::string_view item : SplitItems(value)) {
      if (item == "CULL_FACE_OFF")
        state.cull = CullMode::Off;
      else if (item == "CULL_FACE_BACK")
        state.cull = CullMode::Back;
      else if (item == "CULL_FACE_FRONT")
        state.cull = CullMode::Front;
      else if (item == "DEPTH_MASK_ON")
        state.depth.write = true;
      else if (item == "DEPTH_MASK_OFF")
        state.depth.write = false;
      else if (item == "DEPTH_TEST_ON")
        state.depth.test = true;
      else if (item == "DEPTH_TEST_OFF")
        state.depth.test = false;
      else if (item.starts_with("DEPTH_FUNCTION_")) {
        // Drops the 15 characters of the prefix, so "DEPTH_FUNCTION_LEQUAL" looks up "LEQUAL".
        auto func = Lookup(kCompareFuncs, item.substr(15));
        if (!func) return Bad(key, item);
        state.depth.func = *func;
      } else {
        return Bad(key, item);
      }
    }
    return true;
  }

  bool ApplyStencil(MaterialDefine& define, std::string_view key, std::string_view value) {
    RenderState& state = define.state;
    auto items = SplitItems(value);
    if (items.size() == 1 && items[0] == "STENCIL_OFF") {
      state.stencil = StencilState{};
    } else if (items.size() == 7 && items[0] == "STENCIL_ON") {
      StencilState stencil;
      stencil.enabled = true;
      auto func = Lookup(kCompareFuncs, items[1]);
      auto fail = Lookup(kStencilOps, items[4]);
      auto zfail = Lookup(kStencilOps, items[5]);
      auto pass = Lookup(kStencilOps, items[6]);
      auto ref = Number<int>(items[2]);
      // Numbers are read as decimal, so a mask written "0xFF" or with a minus sign is refused.
      auto mask = Number<uint32_t>(items[3]);
      if (!func || !fail || !zfail || !pass || !ref || !mask) return Bad(key, value);
      stencil.func = *func;
      stencil.ref = *ref;
      stencil.mask = *mask;
      stencil.fail = *fail;
      stencil.depth_fail = *zfail;
      stencil.pass = *pass;
      state.stencil = stencil;
    } else {
      return Bad(key, value);
    }
    return true;
  }

  bool ApplyShaderParts(MaterialDefine& define, std::string_view key, std::string_view value) {
    // One reader serves both shader keys, and the key picks the list to fill.
    auto& parts = key == "VERTEX_SHADER" ? define.vertex_parts : define.fragment_parts;
    // A repeated key replaces the earlier list instead of adding to it.
    parts.clear();
    for (std::string_view item : SplitItems(value)) {
      // Three characters is the least that holds a name between two quotes.
      if (item.size() < 3 || item.front() != '"' || item.back() != '"') return Bad(key, item);
      std::string_view name = item.substr(1, item.size() - 2);
      for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return Bad(key, item);
      parts.emplace_back(name);
    }
    return true;
  }

  bool ApplyParameters(MaterialDefine& define, std::string_view key, std::string_view value) {
    // Commas separate parameters, so the parts of a vector are separated by blanks: "c = 1 0 0 1"
    // is one item with four numbers.
    for (std::string_view item : SplitItems(value)) {
      size_t eq = item.find('=');
      if (eq == std::string_view::npos) return Bad(key, item);
      std::string_view name = Trim(item.substr(0, eq));
      std::string_view rest = Trim(item.substr(eq + 1));
      if (name.empty()) return Bad(key, item);
      // A texture declaration, or a float with its range: "NAME = RANGE floor ceil [value]".
      if (rest == "TEXTURE2D" || rest == "TEXTURECUBE") {
        define.declared.push_back(
            {std::string(name), rest == "TEXTURE2D" ? ParameterKind::Texture2D : ParameterKind::TextureCube});
        continue;
      }
      // RANGE must stand as a whole word. "RANGES 0 1" goes on to the number loop and is refused
      // there.
      const bool ranged = rest.starts_with("RANGE") &&
                          (rest.size() == 5 || std::isspace(static_cast<unsigned char>(rest[5])));
      if (ranged) rest = Trim(rest.substr(5));
      std::vector<float> numbers;
      while (!rest.empty()) {
        size_t blank = rest.find_first_of(" \t");
        auto number = Number<float>(rest.substr(0, blank));
        if (!number) return Bad(key, item);
        numbers.push_back(*number);
        // Trimming leaves the next number at the front, so each turn uses up some text and the
        // loop ends.
        rest = blank == std::string_view::npos ? std::string_view() : Trim(rest.substr(blank));
      }
      if (ranged) {
        // A floor above the ceiling is refused here, which std::clamp below also requires.
        if (numbers.size() < 2 || numbers.size() > 3 || numbers[0] > numbers[1]) return Bad(key, item);
        define.declared.push_back({std::string(name), ParameterKind::FloatRange, numbers[0], numbers[1]});
        // The third number is optional. "RANGE 0 1 1.5" stores a default of 1, while "RANGE 0 1"
        // declares the parameter without a default.
        if (numbers.size() == 3)
          define.defaults.emplace_back(std::string(name), std::clamp(numbers[2], numbers[0], numbers[1]));
        continue;
      }
      if (numbers.empty() || numbers.size() > 4) return Bad(key, item);
      static constexpr ParameterKind kKinds[] = {ParameterKind::Float, ParameterKind::Vec2,
                                                 ParameterKind::Vec3, ParameterKind::Vec4};
      // The count of numbers picks the kind: three numbers take index 2, Vec3.
      define.declared.push_back({std::string(name), kKinds[numbers.size() - 1]});
      ParameterValue v;
      // A single number is stored as a float even when written whole, so "n = 2" gives 2.0f and
      // never the int alternative.
      switch (numbers.size()) {
        case 1:
          v = numbers[0];
          break;
        case 2:
          v = maths::vector2(numbers[0], numbers[1]);
          break;
        case 3:
          v = maths::vector3(numbers[0], numbers[1], numbers[2]);
          break;
        default:
          v = maths::vector4(numbers[0], numbers[1], numbers[2], numbers[3]);
          break;
      }
      // Names are not checked for repeats; a parameter written twice has two entries in both
      // lists, in text order.
      define.defaults.emplace_back(std::string(name), v);
    }
    return true;
  }

  using KeyReader = bool (Parser::*)(MaterialDefine&, std::string_view key, std::string_view value);

  // Finds the reader by exact key and calls it on this parser. A new key needs a row in this table
  // and a reader of the same signature.
  bool Apply(MaterialDefine& define, std::string_view key, std::string_view value) {
    static constexpr std::pair<std::string_view, KeyReader> kReaders[] = {
        {"RENDER_QUEUE", &Parser::ApplyQueue},
        {"COLOR_MASK", &Parser::ApplyColorMask},
        {"ALPAH_MODE", &Parser::ApplyBlend},
        {"DRAW_MODE", &Parser::ApplyDrawMode},
        {"STENCIL_MODE", &Parser::ApplyStencil},
        {"VERTEX_SHADER", &Parser::ApplyShaderParts},
        {"FRAGMENT_SHADER", &Parser::ApplyShaderParts},
        {"PARAMETERS", &Parser::ApplyParameters},
    };
    for (const auto& [name, reader] : kReaders)
      if (key == name) return (this->*reader)(define, key, value);
    // An unknown key counts as success, so the rest of the define is still read.
    corelib::LogWarning("material " + std::string(source_) + " line " + std::to_string(line_ + 1) +
                        ": unknown key " + std::string(key) + " ignored");
    return true;
  }

  // Succeeds only if the whole text is one number: "1.5f", "+1", empty text and values out of
  // range for T all give nothing.
  template <typename T>
  static std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }

  // Returns false so that a reader can log and fail in one statement. After a block of several
  // lines the logged line is the closing one.
  bool Bad(std::string_view key, std::string_view value) {
    Error("bad value \"" + std::string(value) + "\" for " + std::string(key));
    return false;
  }
  void Error(const std::string& message) {
    corelib::LogError("material " + std::string(source_) + " line " +
                      std::to_string(std::min(line_, lines_.size() - 1) + 1) + ": " + message);
  }
  // The nullopt_t result converts to the optional of either Run or ParseDefine.
  std::nullopt_t Fail(const std::string& message) {
    Error(message);
    return std::nullopt;
  }
  std::nullopt_t FailDefine(const std::string& message) { return Fail(message); }

  std::string_view source_;
  std::vector<std::string_view> lines_;
  // Counts from 0; messages add 1.
  size_t line_ = 0;
};

}  // namespace

std::optional<MaterialDefinition> ParseMaterial(std::string_view text, std::string_view source) {
  return Parser(text, source).Run();
}

}  // namespace glimmora::material_text
