/*
 * Parses strictly in one pass: a frame line opens a record, the key lines after it fill the last
 * record, and the first bad line ends the parse without a result. hasJoints runs parallel to
 * records, so a frame without joints is noticed when the next one opens or the text ends.
 * ReadBodyPoseFile only loads the text and passes it on.
 */
#include "avatar/halvine3d/model/body_pose_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace glimmora::avatar::halvine3d {
namespace {

// The numbers of a line after its key; false for a value that is not a finite number.
bool Numbers(std::istringstream& in, std::vector<float>& values) {
  std::string word;
  while (in >> word) {
    std::size_t used = 0;
    float v = 0.0f;
    try {
      v = std::stof(word, &used);
    } catch (const std::exception&) {
      // stof throws both for text that is no number, such as "abc", and for one outside float's
      // range, such as "1e50".
      return false;
    }
    // stof stops at the first character it cannot use, so "1.5mm" would pass as 1.5; here used is
    // 3 and the size 5. It also accepts "nan" and "inf", which the second test refuses.
    if (used != word.size() || !std::isfinite(v)) return false;
    values.push_back(v);
  }
  return true;
}

}  // namespace

std::optional<std::vector<BodyPoseRecord>> ParseBodyPoses(const std::string& text, std::string& error) {
  std::vector<BodyPoseRecord> records;
  std::vector<bool> hasJoints;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "body pose file, line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  bool seen[4] = {};
  while (std::getline(lines, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string key;
    // Blank and comment-only lines are skipped but already counted, so error messages name the
    // line as an editor shows it.
    if (!(in >> key)) continue;
    std::vector<float> values;
    if (!Numbers(in, values)) return fail("a value is not a number");
    if (key == "frame") {
      if (values.size() != 1 || values[0] < 0 || values[0] != std::floor(values[0]))
        return fail("a frame number is one whole number, not negative");
      const int frame = static_cast<int>(values[0]);
      // Gaps are allowed: 3 then 7 passes, 3 then 3 does not.
      if (!records.empty() && frame <= records.back().frame) return fail("frame numbers must increase");
      if (!records.empty() && !hasJoints.back()) return fail("the frame before has no joints");
      records.push_back(BodyPoseRecord{frame, {}, std::nullopt, std::nullopt, std::nullopt});
      hasJoints.push_back(false);
      for (bool& s : seen) s = false;
      continue;
    }
    if (records.empty()) return fail("'" + key + "' before the first frame");
    BodyPoseRecord& record = records.back();
    const char* keys[4] = {"joints", "root", "points2d", "scores"};
    // Fourteen points of three, one point of three, fourteen pairs and fourteen single numbers.
    // keys, counts, seen and the switch cases share one index and must change together.
    const std::size_t counts[4] = {42, 3, 28, 14};
    int which = 0;
    while (which < 4 && key != keys[which]) ++which;
    if (which == 4) return fail("unknown key '" + key + "'");
    if (seen[which]) return fail("'" + key + "' given twice in frame " + std::to_string(record.frame));
    seen[which] = true;
    if (values.size() != counts[which])
      return fail("'" + key + "' holds " + std::to_string(counts[which]) + " numbers, not " +
                  std::to_string(values.size()));
    switch (which) {
      case 0:
        for (int i = 0; i < 14; ++i) record.joints[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        hasJoints.back() = true;
        break;
      case 1:
        record.root = maths::vector3(values[0], values[1], values[2]);
        break;
      case 2:
        record.points2d.emplace();
        for (int i = 0; i < 14; ++i) (*record.points2d)[i] = {values[2 * i], values[2 * i + 1]};
        break;
      default:
        record.scores.emplace();
        for (int i = 0; i < 14; ++i) (*record.scores)[i] = values[i];
    }
  }
  // The last record has no following frame line to check it. A text without frames passes and
  // gives an empty list.
  if (!records.empty() && !hasJoints.back()) {
    error = "body pose file: frame " + std::to_string(records.back().frame) + " has no joints";
    return std::nullopt;
  }
  return records;
}

std::optional<std::vector<BodyPoseRecord>> ReadBodyPoseFile(const std::string& path, std::string& error) {
  // Binary mode leaves carriage returns in the text; the parser's word extraction skips them as
  // white space.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "body pose file: cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseBodyPoses(text.str(), error);
}

std::vector<maths::vector3> AvatarPoints(const BodyPoseRecord& record) {
  std::vector<maths::vector3> points;
  points.reserve(record.joints.size());
  // Negating two axes is a half turn about x, so handedness is kept: (500, -1200, 3000) becomes
  // (0.5, 1.2, -3).
  for (const maths::vector3& p : record.joints)
    points.emplace_back(p.x / 1000.0f, -p.y / 1000.0f, -p.z / 1000.0f);
  return points;
}

}  // namespace glimmora::avatar::halvine3d
