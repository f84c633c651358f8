/*
 * Parses the line-based text of a host file into a CameraHostFile and answers a frame loop's
 * questions about it. ReadCameraHostFile reads the whole file and hands each line to ReadLine,
 * which looks for a leading frame number, picks a row of kStatements and calls that row's reader.
 * A reader takes its arguments from a Words cursor and either leaves an action in Line, which
 * ReadLine appends to the steps, or writes straight into the file. An engaged Reason stops the
 * parse at that line, so a half-filled result is never handed out. The member functions at the end
 * then search the filled lists by frame, request type or count.
 */
#include "render_host/camera_host_file.h"

#include "render_host/host_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "blueprint_defined/bluedefined.h"
#include "embedding/recording_folder.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;
namespace rq = blueprint_defined::RequestType;

// Exclusive bound: frame numbers run from 0 to 99999.
constexpr int kMostFrames = 100000;
// Inclusive bound, unlike kMostFrames: "after 100000" is still accepted.
constexpr int kMostAnswerDelay = 100000;

// Answers a view into the same storage, so the text must outlive it. Dropping '\r' lets files with
// CRLF line ends read like those with LF.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The search resumes behind the inserted folder, not at its start. A folder whose own path
// contains "$DIR" would otherwise be expanded again and again without end.
std::string Replaced(std::string text, const std::string& folder) {
  for (std::size_t at = text.find("$DIR"); at != std::string::npos;
       at = text.find("$DIR", at + folder.size()))
    text.replace(at, 4, folder);
  return text;
}

// Reads a word as a number when the whole word is one: "12" gives 12, while "12px", "+12" and an
// empty word give none. A value too large for Number is refused through ec rather than clamped.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars accepts "inf" and "nan" for floating types; they are turned away here so that later
  // range checks and arithmetic see finite values.
  if constexpr (std::is_floating_point_v<Number>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The words of a statement, taken one at a time; the rest of the line for a trailing text.
class Words {
 public:
  // Keeps a view and no copy: the line's text has to stay alive while words are taken. Copying a
  // Words is cheap and gives an independent cursor, which the readers use to look ahead.
  explicit Words(std::string_view text) : text_(Trim(text)) {}
  std::optional<std::string_view> Next() {
    text_ = Trim(text_);
    if (text_.empty()) return std::nullopt;
    const std::size_t blank = text_.find_first_of(" \t");
    // When no blank follows, the count is npos and the word runs to the end of the text; the next
    // line then leaves nothing behind.
    const std::string_view word = text_.substr(0, blank);
    text_ = blank == std::string_view::npos ? std::string_view{} : text_.substr(blank);
    return word;
  }
  std::string_view Rest() const { return Trim(text_); }
  bool AtEnd() const { return Trim(text_).empty(); }

 private:
  std::string_view text_;
};

// What one line gives: a step's action, or (a statement without a frame) what it writes into the file.
struct Line {
  // Both references point at the CameraHostFile being filled, so a Line must not outlive the
  // reading of its line.
  const std::string& folder;
  CameraHostFile& file;
  int number = 0;
  HostAction action;
};

using Reason = std::optional<std::string>;  // why a statement is refused; none when it is read

// A number word named for messages: "the x coordinate 'abc' is not a number".
template <typename Number>
Reason Take(Words& words, std::string_view what, Number& into) {
  // The word is consumed even when it turns out not to be a number, and `into` then keeps its
  // former value. Callers that need to try another reading first look ahead on a copy of the
  // cursor.
  const std::optional<std::string_view> word = words.Next();
  if (!word) return "the " + std::string(what) + " is missing";
  const std::optional<Number> value = NumberOf<Number>(*word);
  if (!value)
    return "the " + std::string(what) + " '" + std::string(*word) + "' is not " +
           (std::is_floating_point_v<Number> ? "a number" : "a whole number");
  into = *value;
  return std::nullopt;
}

// One word among named choices.
template <typename Choice, std::size_t N>
Reason Choose(Words& words, std::string_view what, const std::pair<std::string_view, Choice> (&choices)[N],
              Choice& into) {
  const std::optional<std::string_view> word = words.Next();
  // A missing word equals none of the names, so it falls through to the message, which then ends
  // in "not ''".
  for (const auto& [name, choice] : choices)
    if (word == name) {
      into = choice;
      return std::nullopt;
    }
  std::string names;
  // Builds the list from the table itself, such as "press|move|release", so the message follows
  // the table when a choice is added.
  for (const auto& [name, choice] : choices) names += (names.empty() ? "" : "|") + std::string(name);
  return "the " + std::string(what) + " is " + names + ", not '" + std::string(word.value_or("")) + "'";
}

// Readers call this once their arguments are taken, so surplus words are an error instead of being
// dropped silently.
Reason NothingMore(const Words& words) {
  if (words.AtEnd()) return std::nullopt;
  return "'" + std::string(words.Rest()) + "' follows the statement";
}

Reason ReadTouch(Words& words, Line& line) {
  static constexpr std::pair<std::string_view, Glimmora::Touch> kinds[] = {
      {"press", Glimmora::Touch::Press},
      {"move", Glimmora::Touch::Move},
      {"release", Glimmora::Touch::Release}};
  TouchStep touch;
  // The checks form a chain: each runs only while `why` is empty, so the first failure is the one
  // reported. The action is stored even after a failure, which does no harm because ReadLine
  // discards it then.
  Reason why = Choose(words, "touch", kinds, touch.touch);
  if (!why) why = Take(words, "x coordinate", touch.x);
  if (!why) why = Take(words, "y coordinate", touch.y);
  // The finger index is optional: "touch press 10 20" keeps TouchStep's default index, and "touch
  // press 10 20 1" sets it to 1.
  if (!why && !words.AtEnd()) why = Take(words, "finger index", touch.index);
  if (!why) why = NothingMore(words);
  line.action = touch;
  return why;
}

Reason ReadGesture(Words& words, Line& line) {
  static constexpr std::pair<std::string_view, Glimmora::Gesture> kinds[] = {
      {"scale", Glimmora::Gesture::Scale}, {"rotate", Glimmora::Gesture::Rotate}};
  static constexpr std::pair<std::string_view, Glimmora::GesturePhase> phases[] = {
      {"begin", Glimmora::GesturePhase::Begin},
      {"keep", Glimmora::GesturePhase::Keep},
      {"end", Glimmora::GesturePhase::End}};
  GestureStep gesture;
  Reason why = Choose(words, "gesture", kinds, gesture.gesture);
  if (!why) why = Choose(words, "phase", phases, gesture.phase);
  if (!why) why = Take(words, "value", gesture.value);
  // A word after the value means a position is given, and then both coordinates are required:
  // "gesture scale keep 1.5 100" is refused for its missing y. Without one, the step keeps its
  // defaults.
  if (!why && !words.AtEnd()) {
    gesture.atViewCentre = false;
    why = Take(words, "x coordinate", gesture.x);
    if (!why) why = Take(words, "y coordinate", gesture.y);
  }
  if (!why) why = NothingMore(words);
  line.action = gesture;
  return why;
}

Reason ReadUser(Words& words, Line& line) {
  UserStep user;
  Reason why = Take(words, "user event type", user.type);
  if (!why) why = Take(words, "extra value", user.extra);
  if (!why) why = NothingMore(words);
  line.action = user;
  return why;
}

Reason ReadRecord(Words& words, Line& line) {
  static constexpr std::pair<std::string_view, bool> kinds[] = {{"start", true}, {"stop", false}};
  RecordStep record;
  Reason why = Choose(words, "recording call", kinds, record.start);
  if (!why) why = NothingMore(words);
  line.action = record;
  return why;
}

Reason ReadRotate(Words& words, Line& line) {
  RotateStep rotate;
  Reason why = Take(words, "rotation", rotate.degrees);
  // Just the four values themselves pass; -90 or 450 is refused, not brought into the range.
  if (!why && rotate.degrees != 0 && rotate.degrees != 90 && rotate.degrees != 180 && rotate.degrees != 270)
    why = "the rotation is 0, 90, 180 or 270 degrees";
  if (!why) why = NothingMore(words);
  line.action = rotate;
  return why;
}

Reason ReadUnload(Words& words, Line& line) {
  line.action = UnloadStep{};
  return NothingMore(words);
}

// Whether `path`, links followed, lies in `folder` (or is it).
bool Within(const fs::path& folder, const fs::path& path) {
  // weakly_canonical resolves links and ".." in the part that exists and normalizes the rest, so
  // the path need not exist yet. When either path cannot be resolved, the answer is that it lies
  // outside.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto f = full.begin();
  // Compares component by component, not as text: with the folder /a/b, the path /a/b/c matches,
  // but /a/bc does not, although it begins with the same characters.
  for (auto b = base.begin(); b != base.end(); ++b, ++f) {
    if (b->empty()) break;  // a trailing separator
    if (f == full.end() || *b != *f) return false;
  }
  return true;
}

// A path of a statement: "$DIR" replaced, relative to the host file's folder, inside it; `what` names
// it in messages.
Reason InsideFolder(const std::string& folder, std::string_view word, std::string_view what, fs::path& into) {
  // "$DIR" is replaced after the line was split into words, so a folder with blanks in its name
  // still counts as part of one word. With the folder /h, both "$DIR/a.png" and "a.png" lead to
  // /h/a.png; an absolute path is taken as it is and must pass the same check.
  const std::string given = Replaced(std::string(word), folder);
  const fs::path path = fs::path(given).is_absolute() ? fs::path(given) : fs::path(folder) / given;
  if (!Within(folder, path))
    return "the " + std::string(what) + " " + given + " leads out of the host file's folder";
  std::error_code ec;
  into = fs::weakly_canonical(path, ec);
  if (ec) return "the " + std::string(what) + " " + given + " cannot be resolved";
  return std::nullopt;
}

// Resolves the folder as InsideFolder does, but then asks for a regular file config.json in it.
// The step carries the path of that config.json, not the folder's.
Reason ReadLoad(Words& words, Line& line) {
  const std::optional<std::string_view> word = words.Next();
  if (!word) return "load needs the package's folder";
  if (Reason why = NothingMore(words)) return why;
  const std::string given = Replaced(std::string(*word), line.folder);
  const fs::path folder = fs::path(given).is_absolute() ? fs::path(given) : fs::path(line.folder) / given;
  if (!Within(line.folder, folder))
    return "the package folder " + given + " leads out of the host file's folder";
  std::error_code ec;
  const fs::path config = fs::weakly_canonical(folder, ec) / "config.json";
  if (ec || !fs::is_regular_file(config, ec)) return "the package folder " + given + " holds no config.json";
  line.action = LoadStep{config.string()};
  return std::nullopt;
}

constexpr std::string_view kTexture = "$TEX(";

// Each $TEX(PATH) of a call, its path made absolute (and listed among the file's textures).
Reason ReadTextures(std::string& call, Line& line) {
  // The "$TEX(" marker stays in the call and only the path between the parentheses changes, so the
  // search moves on by one from the marker. With the folder /h and no links, "$TEX(img/a.png)"
  // becomes "$TEX(/h/img/a.png)".
  for (std::size_t at = call.find(kTexture); at != std::string::npos; at = call.find(kTexture, at + 1)) {
    const std::size_t open = at + kTexture.size();
    const std::size_t close = call.find(')', open);
    if (close == std::string::npos) return "$TEX( without its closing ')'";
    fs::path image;
    if (Reason why = InsideFolder(line.folder, Trim(std::string_view(call).substr(open, close - open)),
                                  "texture image", image))
      return why;
    const std::string absolute = image.string();
    // An image used by several calls is listed once; the comparison works because links and ".."
    // are already resolved.
    if (std::find(line.file.textures.begin(), line.file.textures.end(), absolute) == line.file.textures.end())
      line.file.textures.push_back(absolute);
    call.replace(open, close - open, absolute);
  }
  return std::nullopt;
}

constexpr std::string_view kFbo = "$FBO";
// Begins with kFbo, so a plain search for "$FBO" would match it too; CheckTokens compares whole
// tokens to tell the two apart.
constexpr std::string_view kFboTexture = "$FBOTEX";

// Each '$' of a call starts one of the host's tokens: $DIR, $FBO, $FBOTEX or $TEX(PATH); answers
// whether $FBO or $FBOTEX is among them.
Reason CheckTokens(std::string_view call, bool& usesFbo) {
  for (std::size_t at = call.find('$'); at != std::string_view::npos; at = call.find('$', at + 1)) {
    std::size_t end = at + 1;
    // Takes the longest run of letters, digits and underscores, so "$DIR/x" yields the token
    // "$DIR" while "$DIRx" is refused as unknown. The cast is needed because isalnum is undefined
    // for negative char values.
    while (end < call.size() && (std::isalnum(static_cast<unsigned char>(call[end])) || call[end] == '_'))
      ++end;
    const std::string_view token = call.substr(at, end - at);
    if (token == kFbo || token == kFboTexture) {
      usesFbo = true;
    } else if (token == "$TEX" && end < call.size() && call[end] == '(') {
    } else if (token != "$DIR") {
      return "'" + std::string(token) + "' is none of $DIR, $FBO, $FBOTEX and $TEX(PATH)";
    }
  }
  return std::nullopt;
}

Reason ReadKey(Words& words, Line& line) {
  KeyStep key;
  Reason why = Take(words, "key", key.key);
  if (!why) why = Take(words, "key status", key.status);
  if (!why) why = NothingMore(words);
  line.action = key;
  return why;
}

Reason ReadCall(Words& words, Line& line) {
  bool usesFbo = false;
  // The tokens are checked on the text as written, before "$DIR" is replaced; a '$' in the
  // folder's own name would otherwise be taken for an unknown token.
  if (Reason why = CheckTokens(words.Rest(), usesFbo)) return why;
  std::string call = Replaced(std::string(words.Rest()), line.folder);
  // An empty call holds no '(' and is caught by the first test, so back() is not reached on an
  // empty string. "$DIR" is already replaced here, which is why the message shows the expanded
  // text.
  if (call.find('(') == std::string::npos || call.back() != ')')
    return "'" + call + "' is no statement, nor a call Name(literal, ...)";
  if (Reason why = ReadTextures(call, line)) return why;
  line.action = CallStep{call, usesFbo};
  return std::nullopt;
}

Reason ReadChanged(Words& words, Line& line) {
  ChangedStep changed;
  Reason why = Take(words, "picture id", changed.id);
  if (!why) why = NothingMore(words);
  line.action = changed;
  return why;
}

Reason ReadFrameIndex(Words& words, Line& line) {
  FrameIndexStep step;
  // Looks ahead on a copy: the word is consumed from `words` when it is "none"; otherwise Take
  // reads the same word again as a number. For "none", step.index stays as FrameIndexStep
  // initializes it.
  Words rest = words;
  if (rest.Next() == "none") {
    words = rest;
  } else {
    std::int64_t index = 0;
    if (Reason why = Take(words, "frame index", index)) return why;
    if (index < 0) return "the frame index is 0 or more, or none";
    step.index = index;
  }
  line.action = step;
  return NothingMore(words);
}

Reason ReadMask(Words& words, Line& line) {
  const std::optional<std::string_view> word = words.Next();
  if (!word) return "mask needs the folder of the mask video's images";
  if (Reason why = NothingMore(words)) return why;
  // A second mask statement is an error and does not extend the list, so the images come from one
  // folder, in the order ListFrames gives them.
  if (!line.file.masks.empty()) return "the mask video is given twice";
  fs::path folder;
  if (Reason why = InsideFolder(line.folder, *word, "mask folder", folder)) return why;
  std::string error;
  const std::optional<std::vector<fs::path>> images = embedding::ListFrames(folder.string(), error);
  if (!images) return error;
  for (const fs::path& image : *images) line.file.masks.push_back(image.string());
  return std::nullopt;
}

// Shared by picture and picture-gl, which differ in the `gl` flag alone. Both write into one map,
// so an id given by one of them cannot be given again by the other.
Reason ReadPicture(Words& words, Line& line, bool gl) {
  std::int64_t id = 0;
  if (Reason why = Take(words, "picture id", id)) return why;
  if (id < 1) return "picture ids count from 1";
  const std::optional<std::string_view> word = words.Next();
  if (!word) return "the picture's image is missing";
  if (Reason why = NothingMore(words)) return why;
  if (const auto earlier = line.file.pictures.find(id); earlier != line.file.pictures.end())
    return "picture " + std::to_string(id) + " is given on line " + std::to_string(earlier->second.line) +
           " already";
  fs::path image;
  if (Reason why = InsideFolder(line.folder, *word, "picture", image)) return why;
  // Stored last, after every check has passed; the line number is kept for the message about a
  // later duplicate.
  line.file.pictures[id] = {image.string(), gl, line.number};
  return std::nullopt;
}

Reason ReadPixelPicture(Words& words, Line& line) {
  return ReadPicture(words, line, false);
}

Reason ReadGlPicture(Words& words, Line& line) {
  return ReadPicture(words, line, true);
}

// The landmark text file of a face-morph picture: numbers at white space, read as 129 triples of
// index, x and y; the index is skipped unchecked.
Reason ReadMorphLandmarks(const fs::path& file, std::vector<double>& into) {
  std::ifstream in(file);
  if (!in) return "the landmark file " + file.string() + " cannot be read";
  std::string token;
  // Counts all numbers, the skipped ones included, and so also tells the position within a triple.
  std::size_t count = 0;
  while (in >> token) {
    const std::optional<double> number = NumberOf<double>(token);
    if (!number) return "the landmark file " + file.string() + " holds \"" + token + "\", not a number";
    // Positions 0, 3, 6 and so on hold the index and are dropped: "7 10.5 20.5" adds 10.5 and
    // 20.5. A full file of 387 numbers leaves 258 values, x and y alternating. The index must
    // still read as a number.
    if (count++ % 3 != 0) into.push_back(*number);
  }
  if (count != 387)
    return "the landmark file " + file.string() + " holds " + std::to_string(count) +
           " numbers, not 387 (129 triples of index, x, y)";
  return std::nullopt;
}

// The picture is built in a local and moved into the map at the end, so a bad landmark file leaves
// no partial entry behind.
Reason ReadMorphPicture(Words& words, Line& line) {
  std::int64_t number = 0;
  if (Reason why = Take(words, "morph picture number", number)) return why;
  if (number < 1) return "morph picture numbers count from 1";
  const std::optional<std::string_view> image = words.Next();
  const std::optional<std::string_view> landmarks = words.Next();
  if (!image || !landmarks) return "morph-picture needs the picture's image and its landmark file";
  if (Reason why = NothingMore(words)) return why;
  if (const auto earlier = line.file.morphPictures.find(number); earlier != line.file.morphPictures.end())
    return "morph picture " + std::to_string(number) + " is given on line " +
           std::to_string(earlier->second.line) + " already";
  HostMorphPicture picture;
  fs::path imagePath, landmarkPath;
  if (Reason why = InsideFolder(line.folder, *image, "morph picture", imagePath)) return why;
  if (Reason why = InsideFolder(line.folder, *landmarks, "landmark file", landmarkPath)) return why;
  if (Reason why = ReadMorphLandmarks(landmarkPath, picture.landmarks)) return why;
  picture.image = imagePath.string();
  picture.line = line.number;
  line.file.morphPictures[number] = std::move(picture);
  return std::nullopt;
}

// Zero is a valid count and differs from no statement at all: `photos` is engaged once the
// statement was read, which is also how a repetition is noticed.
Reason ReadPhotos(Words& words, Line& line) {
  std::int64_t count = 0;
  if (Reason why = Take(words, "photo count", count)) return why;
  if (count < 0) return "the photo count is 0 or more";
  if (line.file.photos) return "the photo count is given twice";
  line.file.photos = count;
  return NothingMore(words);
}

Reason ReadPortrait(Words& words, Line& line) {
  if (line.file.portrait)
    return "the portrait is given on line " + std::to_string(line.file.portrait->line) + " already";
  HostPortrait portrait;
  // The order of this table is the order of the words in the statement; each entry pairs the name
  // used in messages with the field to fill.
  const std::pair<const char*, std::string*> parts[] = {{"portrait's photo", &portrait.image},
                                                        {"portrait's mask", &portrait.mask},
                                                        {"portrait's record", &portrait.record}};
  for (const auto& [what, into] : parts) {
    const std::optional<std::string_view> word = words.Next();
    if (!word) return "the " + std::string(what) + " is missing";
    fs::path path;
    if (Reason why = InsideFolder(line.folder, *word, what, path)) return why;
    *into = path.string();
  }
  if (Reason why = NothingMore(words)) return why;
  portrait.line = line.number;
  line.file.portrait = portrait;
  return std::nullopt;
}

Reason ReadPortraitResource(Words& words, Line& line) {
  const std::optional<std::string_view> name = words.Next();
  if (!name) return "the portrait resource's name is missing";
  const std::optional<std::string_view> word = words.Next();
  if (!word) return "the portrait resource's path is missing";
  if (Reason why = NothingMore(words)) return why;
  // Names are compared exactly, so two that differ in case are two resources.
  if (const auto earlier = line.file.portraitResources.find(std::string(*name));
      earlier != line.file.portraitResources.end())
    return "the portrait resource " + std::string(*name) + " is given on line " +
           std::to_string(earlier->second.line) + " already";
  fs::path path;
  if (Reason why = InsideFolder(line.folder, *word, "portrait resource", path)) return why;
  line.file.portraitResources[std::string(*name)] = {path.string(), line.number};
  return std::nullopt;
}

Reason ReadElapsedTime(Words& words, Line& line) {
  if (line.file.elapsedStep)
    return "the elapsed time is given on line " + std::to_string(line.file.elapsedLine) + " already";
  double step = 0;
  if (Reason why = Take(words, "elapsed-time step", step)) return why;
  // A step of 0 is allowed and keeps the time at 0 on each frame.
  if (step < 0) return "the elapsed-time step is 0 or more";
  if (Reason why = NothingMore(words)) return why;
  line.file.elapsedStep = step;
  line.file.elapsedLine = line.number;
  return std::nullopt;
}

// Names are matched exactly, in capitals, and any other word must be a whole number. Both
// spellings end as the same value, so a type answered once by name and once by its number counts
// as a duplicate in ReadAnswer.
std::optional<std::int64_t> RequestTypeOf(std::string_view word) {
  static constexpr std::pair<std::string_view, std::int64_t> kNames[] = {
      {"VIBRATE", rq::VIBRATE},         {"PHOTO", rq::PHOTO},     {"VIDEO", rq::VIDEO},
      {"PHOTO_VIDEO", rq::PHOTO_VIDEO}, {"UN_LOAD", rq::UN_LOAD}, {"REFRESH_FRAME", rq::REFRESH_FRAME},
      {"NICK_NAME", rq::NICK_NAME},     {"EMOJI", rq::EMOJI},     {"BIRTH_DAY", rq::BIRTH_DAY}};
  for (const auto& [name, type] : kNames)
    if (word == name) return type;
  return NumberOf<std::int64_t>(word);
}

Reason ReadAnswer(Words& words, Line& line) {
  HostAnswer answer;
  const std::optional<std::string_view> type = words.Next();
  const std::optional<std::int64_t> requestType = type ? RequestTypeOf(*type) : std::nullopt;
  if (!requestType)
    return "the request type '" + std::string(type.value_or("")) + "' is neither a number nor a name";
  answer.requestType = *requestType;
  // Tried on a copy because "after N" is optional: without it, the word just looked at is already
  // the start of the JSON text and has to stay in `words`.
  Words rest = words;
  if (rest.Next() == "after") {
    words = rest;
    if (Reason why = Take(words, "frame count after 'after'", answer.after)) return why;
    if (answer.after < 0 || answer.after > kMostAnswerDelay)
      return "the answer comes 0 to " + std::to_string(kMostAnswerDelay) + " frames later";
  }
  // The rest of the line is taken as one text, inner blanks included, and is not parsed here.
  // "PHOTO after 3 {"a": 1}" gives a delay of 3 and the text {"a": 1}.
  answer.json = Replaced(std::string(words.Rest()), line.folder);
  if (answer.json.empty()) return "the answer's JSON text is missing";
  for (const HostAnswer& earlier : line.file.answers)
    if (earlier.requestType == answer.requestType)
      return "requests of type " + std::to_string(earlier.requestType) + " are answered on line " +
             std::to_string(earlier.line) + " already";
  answer.line = line.number;
  line.file.answers.push_back(answer);
  return std::nullopt;
}

// One kind of statement: its first word (empty: any other framed line, a call), whether it follows a
// frame number, whether it runs after the frame's update, its form for messages and its reader.
struct Statement {
  std::string_view word;
  bool framed;
  bool afterUpdate;
  std::string_view form;
  Reason (*read)(Words&, Line&);
};

// The call row must stay last, since StatementFor falls back to the last element. It is also the
// one row with afterUpdate set. A new statement needs a row here and a reader; its form is
// appended to the reader's error messages.
constexpr Statement kStatements[] = {
    {"touch", true, false, "F: touch press|move|release X Y [INDEX]", ReadTouch},
    {"gesture", true, false, "F: gesture scale|rotate begin|keep|end VALUE [X Y]", ReadGesture},
    {"user", true, false, "F: user TYPE EXTRA", ReadUser},
    {"record", true, false, "F: record start|stop", ReadRecord},
    {"rotate", true, false, "F: rotate DEGREES", ReadRotate},
    {"key", true, false, "F: key KEY STATUS", ReadKey},
    {"unload", true, false, "F: unload", ReadUnload},
    {"load", true, false, "F: load DIR", ReadLoad},
    {"changed", true, false, "F: changed ID", ReadChanged},
    {"frame-index", true, false, "F: frame-index K|none", ReadFrameIndex},
    {"answer", false, false, "answer TYPE [after N] JSON", ReadAnswer},
    {"mask", false, false, "mask DIR", ReadMask},
    {"picture", false, false, "picture ID PATH", ReadPixelPicture},
    {"picture-gl", false, false, "picture-gl ID PATH", ReadGlPicture},
    {"photos", false, false, "photos N", ReadPhotos},
    {"portrait", false, false, "portrait IMAGE MASK RECORD", ReadPortrait},
    {"portrait-resource", false, false, "portrait-resource NAME PATH", ReadPortraitResource},
    {"morph-picture", false, false, "morph-picture N IMAGE LANDMARKS", ReadMorphPicture},
    {"elapsed-time", false, false, "elapsed-time STEP", ReadElapsedTime},
    {"", true, true, "F: Name(literal, ...)", ReadCall},
};

// Does not report a miss: the call row comes back instead. For an unframed line the caller
// therefore compares the row's word with its own to notice an unknown statement.
const Statement& StatementFor(std::string_view word, bool framed) {
  for (const Statement& statement : kStatements)
    if (statement.framed == framed && statement.word == word) return statement;
  return kStatements[std::size(kStatements) - 1];  // a call
}

// The frame number before a colon, when the line starts with one.
std::optional<std::string_view> FramePart(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view number = Trim(line.substr(0, colon));
  // A colon alone does not make a frame number: in "answer 5 {"a": 1}" the part before it holds
  // letters, so the line is unframed. The minus sign is let through so that "-1: unload" gets the
  // message about the range.
  if (number.empty() || number.find_first_not_of("-0123456789") != std::string_view::npos)
    return std::nullopt;
  return number;
}

// One line; the reason when it is not a statement.
Reason ReadLine(std::string_view text, int number, CameraHostFile& file) {
  // The caller has trimmed the text, so an indented '#' also starts a comment line.
  if (text.empty() || text.front() == '#') return std::nullopt;
  Line line{file.folder, file, number, {}};
  if (const std::optional<std::string_view> framePart = FramePart(text)) {
    const std::optional<int> frame = NumberOf<int>(*framePart);
    // A part made of digits and signs that is still no int, such as "1-2" or one too large, ends
    // in the same message as a number out of range.
    if (!frame || *frame < 0 || *frame >= kMostFrames)
      return "the frame number " + std::string(*framePart) + " lies outside 0 to " +
             std::to_string(kMostFrames - 1);
    const std::string_view what = Trim(text.substr(text.find(':') + 1));
    if (what.empty()) return "no statement after the frame number";
    Words words(what);
    // Two cursors, because a call's name is part of its text: for "3: Set(1, 2)" the first word is
    // "Set(1,", and ReadCall needs the whole. The other readers start behind their keyword.
    Words afterWord = words;
    const Statement& statement = StatementFor(afterWord.Next().value_or(""), true);
    if (!statement.word.empty()) words = afterWord;
    if (Reason why = statement.read(words, line))
      return *why + (statement.word.empty() ? "" : " (" + std::string(statement.form) + ")");
    // Reached after the reader succeeded. The statement's text is kept as written, with its tokens
    // unexpanded, while the action holds the resolved paths.
    file.steps.push_back({*frame, number, std::string(what), statement.afterUpdate, std::move(line.action)});
    return std::nullopt;
  }
  Words words(text);
  const std::string_view word = words.Next().value_or("");
  const Statement& statement = StatementFor(word, false);
  if (statement.word != word) {
    // The word may belong to a statement that needs a frame, as in "unload" without "F:"; naming
    // the right form helps more than the general message.
    for (const Statement& framed : kStatements)
      if (!framed.word.empty() && framed.word == word)
        return "'" + std::string(word) + "' needs a frame number: " + std::string(framed.form);
    return "not a statement: " + std::string(text);
  }
  if (Reason why = statement.read(words, line)) return *why + " (" + std::string(statement.form) + ")";
  return std::nullopt;
}

}  // namespace

// ReadAnswer refuses a second answer to the same type, so the first match is the one there is. The
// pointer leads into `answers` and is valid while that vector is unchanged.
const HostAnswer* CameraHostFile::AnswerFor(std::int64_t requestType) const {
  for (const HostAnswer& answer : answers)
    if (answer.requestType == requestType) return &answer;
  return nullptr;
}

// Keeps the order of the file, so several steps of one frame come back as written. The pointers
// lead into `steps` and must not be used after that vector changes or the object is gone.
std::vector<const HostStep*> CameraHostFile::StepsAt(int frame, bool afterUpdate) const {
  std::vector<const HostStep*> at;
  for (const HostStep& step : steps)
    if (step.frame == frame && step.afterUpdate == afterUpdate) at.push_back(&step);
  return at;
}

std::optional<std::int64_t> CameraHostFile::FrameIndexAt(int frame) const {
  // Finds the latest frame-index statement at or before `frame`; steps need not be sorted by
  // frame, hence the full pass. With two on the same frame, ">=" lets the later line win.
  const HostStep* set = nullptr;
  for (const HostStep& step : steps)
    if (std::holds_alternative<FrameIndexStep>(step.action) && step.frame <= frame &&
        (!set || step.frame >= set->frame))
      set = &step;
  if (!set) return frame;
  const std::optional<std::int64_t> index = std::get<FrameIndexStep>(set->action).index;
  if (!index) return std::nullopt;
  // Counts on from the statement: after "10: frame-index 100", frame 12 gives 102, while frame 9
  // still gives 9. After "none" there is no index until a later statement sets one.
  return *index + (frame - set->frame);
}

std::optional<double> CameraHostFile::ElapsedTimeAt(int frame) const {
  if (!elapsedStep) return std::nullopt;
  // Frame 0 is at time 0; a step of 0.5 puts frame 3 at 1.5. Multiplying instead of adding up
  // keeps rounding errors from piling up.
  return static_cast<double>(frame) * *elapsedStep;
}

// Gathers the image paths from the different statements into one list; the portrait's record and
// the portrait resources are not in it. A path named by two kinds of statement appears twice.
std::vector<std::string> CameraHostFile::Images() const {
  std::vector<std::string> images = masks;
  for (const auto& [id, picture] : pictures) images.push_back(picture.image);
  for (const auto& [number, picture] : morphPictures) images.push_back(picture.image);
  images.insert(images.end(), textures.begin(), textures.end());
  if (portrait) images.insert(images.end(), {portrait->image, portrait->mask});
  return images;
}

// An empty string means that all steps fit. With 10 frames a step on frame 10 is reported, since
// the last one is 9; the first such step in file order is named.
std::string CameraHostFile::CheckFrames(int count) const {
  for (const HostStep& step : steps)
    if (step.frame >= count)
      return path + ":" + std::to_string(step.line) + ": frame " + std::to_string(step.frame) +
             " lies outside the " + std::to_string(count) + " frames rendered (0 to " +
             std::to_string(count - 1) + ")";
  return {};
}

std::optional<CameraHostFile> ReadCameraHostFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // Asked about before it is opened, and read whole: a FIFO or a device is refused, never waited on.
  if (!fs::exists(path, ec)) {
    error = path + ": no such host file";
    return std::nullopt;
  }
  std::string why;
  const std::optional<std::string> whole = ReadHostTextFile(path, why);
  if (!whole) {
    error = path + ": no such host file (" + why + ")";
    return std::nullopt;
  }
  std::istringstream in(*whole);
  CameraHostFile file;
  file.path = path;
  // Set before the first line is read, because relative paths and "$DIR" resolve against it. Links
  // are followed before the parent is taken, so a host file reached through a link uses the folder
  // of its target.
  file.folder = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec).parent_path().string();
  std::string text;
  // Blank and comment lines count too, so the number in a message matches the one an editor shows.
  for (int number = 1; std::getline(in, text); ++number) {
    if (Reason why = ReadLine(Trim(text), number, file)) {
      error = path + ":" + std::to_string(number) + ": " + *why;
      return std::nullopt;
    }
  }
  return file;
}

}  // namespace glimmora::host
