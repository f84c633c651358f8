/*
 * Matches the channels listed in a morph model entry with the offsets stored in the converted
 * blend-shape file, and answers range-checked reads of the result. CreateMorpherComponent keeps
 * the entry's order, so the indexes MorpherModel takes are positions in the entry's lists, not in
 * the file. One listed channel without usable offsets fails the whole build, which keeps those
 * positions from shifting.
 */
#include "avatar/emoji/morpher_component.h"

#include <cstdint>
#include <optional>
#include <string>

#include "avatar/emoji/emoji_utility.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/fbxtool/fbx_tool.h"
#include "value/table.h"

namespace glimmora::avatar::emoji {

int MorpherModel::GetNumberOfChannel(int group) const {
  if (group < 0 || group >= GetNumberOfGroup()) return 0;
  return static_cast<int>(groups[static_cast<std::size_t>(group)].size());
}

MorpherModel::Offsets MorpherModel::GetChannelVertices(int group, int channel, int frame) const {
  // GetNumberOfChannel answers 0 for a group outside the range, so the channel test also rejects a
  // bad group before anything is indexed.
  if (frame != 0 || channel < 0 || channel >= GetNumberOfChannel(group)) return {};
  return groups[static_cast<std::size_t>(group)][static_cast<std::size_t>(channel)];
}

namespace emojiUtility {
namespace {

value::TablePtr ListOf(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key).asTable() : nullptr;
}

// The offsets of a stored channel: three numbers per base vertex.
std::optional<MorpherModel::Offsets> OffsetsOf(const value::Value& channel, std::size_t vertices) {
  const value::TablePtr numbers = ListOf(channel, "offsets");
  // The length must match exactly: a mesh of 4 vertices needs 12 numbers. Offsets made for another
  // vertex count are turned away here.
  if (!numbers || numbers->length() != static_cast<std::int64_t>(3 * vertices)) return std::nullopt;
  MorpherModel::Offsets out(vertices);
  for (std::size_t v = 0; v < vertices; ++v)
    for (int k = 0; k < 3; ++k) {
      // The list is 1-based and flat: vertex 2, component 1 (y) is read from entry 3 * 2 + 1 + 1 =
      // 8.
      const std::optional<double> n = numbers->at(static_cast<std::int64_t>(3 * v + k + 1)).asNumber();
      if (!n) return std::nullopt;
      out[v][k] = static_cast<float>(*n);
    }
  return out;
}

}  // namespace

std::optional<MorpherComponent> CreateMorpherComponent(core::OrvelJson& json, const value::Value& entry,
                                                       const render::MeshNode& meshNode,
                                                       const std::string& convertedFolder) {
  const std::string* path = entry.asTable() ? entry.asTable()->rawget("path").asString() : nullptr;
  const tamrixcore::VertexStreamPtr stream = meshNode.GetVertexStream();
  if (!path || !stream) {
    core::ERROR("CreateMorpherComponent: a morph model needs its `path` and a loaded mesh");
    return std::nullopt;
  }
  const std::string file = convertedFolder + fbxtool::BlendshapeFileOf(*path);
  const value::TablePtr stored = ListOf(json.LaodJsonFile(file), "channels");
  if (!stored) {
    core::ERROR("CreateMorpherComponent: no blend-shape offsets in " + file);
    return std::nullopt;
  }
  const std::size_t vertices = stream->GetVertexCount();
  // One flag per stored channel, shared by all groups, so a stored channel is used at most once in
  // the whole model.
  std::vector<bool> taken(static_cast<std::size_t>(stored->length()), false);
  MorpherComponent morpher;
  const value::TablePtr groups = ListOf(entry, "group");
  // An entry without a "group" list skips the loop and gives a valid model with no groups.
  for (std::int64_t g = 1; groups && g <= groups->length(); ++g) {
    std::vector<MorpherModel::Offsets>& group = morpher.model.groups.emplace_back();
    const value::TablePtr channels = ListOf(groups->at(g), "channels");
    for (std::int64_t c = 1; channels && c <= channels->length(); ++c) {
      const value::TablePtr channel = channels->at(c).asTable();
      const std::string* name = channel ? channel->rawget("name").asString() : nullptr;
      // The first stored channel of that name not yet taken (names may repeat).
      std::optional<MorpherModel::Offsets> offsets;
      for (std::int64_t s = 1; name && !offsets && s <= stored->length(); ++s) {
        const value::TablePtr candidate = stored->at(s).asTable();
        if (taken[static_cast<std::size_t>(s - 1)] || !candidate || !candidate->rawget("name").isText(*name))
          continue;
        // A channel of the right name but unusable offsets stays untaken and the search goes on.
        // With "smile" stored at 1 and 3, the first listed "smile" takes 1, the second takes 3 and
        // a third fails the build.
        offsets = OffsetsOf(stored->at(s), vertices);
        taken[static_cast<std::size_t>(s - 1)] = offsets.has_value();
      }
      // A listed channel without a name also ends here, since the search loop never runs for it;
      // the log shows it as "?".
      if (!offsets) {
        core::ERROR("CreateMorpherComponent: no offsets for channel " + (name ? *name : std::string("?")) +
                    " of " + *path + " (one per base vertex) in " + file);
        return std::nullopt;
      }
      group.push_back(std::move(*offsets));
    }
  }
  return morpher;
}

}  // namespace emojiUtility
}  // namespace glimmora::avatar::emoji
