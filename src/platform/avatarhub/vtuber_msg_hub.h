#pragma once
// vtuber_msg_hub: the avatar message hub, through which one avatar's expression and eye rotations
// reach another. It lies outside the runtime proper (a host's avatar pages serialise its slots for
// their peers); this is our own small stand-in, a service of the runtime.
//
// Slots are numbered; each holds one record: `bsWeightList` (expression weights in the order of BSMap,
// the hub's name list) and the eye rotations `rotLEye` and `rotREye`, each present once put. An
// avatar sends on SendingId and receives from ReceivingId. The stand-in has no peer to talk to, so it
// loops back: whatever is put on the sending slot is also what the receiving slot holds, and one
// avatar in a scene mirrors another.
//
//   auto& hub = runtime.Get<avatarhub::vtuber_msg_hub>();
//   hub.PutBlendShapeWeights(vtuber_msg_hub::SendingId, weights);
//   const Record* r = hub.Get(vtuber_msg_hub::ReceivingId);   // r->bsWeightList == weights
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/blendshapes/blendshape_set.h"

namespace glimmora::avatarhub {

class vtuber_msg_hub {
 public:
  static constexpr std::int64_t SendingId = 1;
  static constexpr std::int64_t ReceivingId = 2;
  static constexpr std::size_t kNameCount = blendshapes::kPlatformCount;

  struct Record {
    std::optional<std::vector<double>> bsWeightList;
    std::optional<maths::Quaternion> rotLEye, rotREye;
  };

  vtuber_msg_hub();

  // The slot's record, or null while nothing was put there.
  const Record* Get(std::int64_t slot) const;
  void PutBlendShapeWeights(std::int64_t slot, std::vector<double> weights);
  // Absent rotations stay absent in the record.
  void PutEyeRotation(std::int64_t slot, std::optional<maths::Quaternion> left,
                      std::optional<maths::Quaternion> right);
  // Forgets every slot.
  void Clear() { slots_.clear(); }

  // A slot's record as a byte text, what two avatar apps exchange: "VMH1", one byte of the parts it
  // holds (1 the weights, 2 the left eye, 4 the right eye), then the weights (their count in 4 bytes,
  // each an 8-byte IEEE double; least significant byte first throughout) and each eye present as the
  // 4-byte floats w, x, y, z. An empty slot gives the header and no parts.
  std::string Serialize(std::int64_t slot) const;
  // Replaces the slot's record with the decoded one (the sending slot loops back as a put does).
  // False, the slot unchanged, for a text that is no such record (a wrong header, unknown parts, a
  // short or overlong text, more weights than a text of that length holds).
  bool Deserialize(std::int64_t slot, std::string_view msg);
  static constexpr std::string_view kMessageHeader = "VMH1";

  // The hub's expression names, in the order of its weight lists (the 52 names of the platform's
  // blendshape set, browDown_L first).
  const std::array<std::string_view, kNameCount>& BSMap() const;
  // A name's position in BSMap (from 0), or nothing.
  std::optional<std::size_t> BSRevMap(std::string_view name) const;

  // Whether the sending slot loops back to the receiving one (on by default).
  bool loopback = true;

 private:
  Record& Slot(std::int64_t slot);
  std::map<std::int64_t, Record> slots_;
  std::map<std::string_view, std::size_t> positions_;
};

}  // namespace glimmora::avatarhub
