/*
 * Keeps one record per slot number and turns records into bytes and back. While loopback is on,
 * what is put or decoded into the sending slot is written to the receiving slot too. Serialize and
 * Deserialize share the part flags and the byte helpers, and they must handle the parts in the
 * same order, because the message marks no boundaries between them.
 */
#include "platform/avatarhub/vtuber_msg_hub.h"

#include <cstring>
#include <utility>

namespace glimmora::avatarhub {

// The map's keys are views into the constant name table, which outlives every hub, so no text is
// copied.
vtuber_msg_hub::vtuber_msg_hub() {
  for (std::size_t i = 0; i < blendshapes::kPlatformNames.size(); ++i)
    positions_.emplace(blendshapes::kPlatformNames[i], i);
}

const vtuber_msg_hub::Record* vtuber_msg_hub::Get(std::int64_t slot) const {
  const auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

// Creates an empty record for a new slot, after which Get no longer answers null for it.
vtuber_msg_hub::Record& vtuber_msg_hub::Slot(std::int64_t slot) {
  return slots_[slot];
}

void vtuber_msg_hub::PutBlendShapeWeights(std::int64_t slot, std::vector<double> weights) {
  // The copy has to come before the move below, which gives the list away.
  if (loopback && slot == SendingId) Slot(ReceivingId).bsWeightList = weights;
  Slot(slot).bsWeightList = std::move(weights);
}

void vtuber_msg_hub::PutEyeRotation(std::int64_t slot, std::optional<maths::Quaternion> left,
                                    std::optional<maths::Quaternion> right) {
  // Without loopback both entries are the same slot, and the second pass just writes the same
  // values again. An absent eye clears one put earlier; the weights stay.
  for (std::int64_t target : {slot, loopback && slot == SendingId ? ReceivingId : slot}) {
    Record& record = Slot(target);
    record.rotLEye = left;
    record.rotREye = right;
  }
}

const std::array<std::string_view, vtuber_msg_hub::kNameCount>& vtuber_msg_hub::BSMap() const {
  return blendshapes::kPlatformNames;
}

std::optional<std::size_t> vtuber_msg_hub::BSRevMap(std::string_view name) const {
  const auto it = positions_.find(name);
  if (it == positions_.end()) return std::nullopt;
  return it->second;
}

}  // namespace glimmora::avatarhub

namespace glimmora::avatarhub {
namespace {

constexpr std::uint8_t kWeightsPart = 1;
constexpr std::uint8_t kLeftEyePart = 2;
constexpr std::uint8_t kRightEyePart = 4;

// Lowest byte first: a 32-bit count of 52 goes out as the bytes 52, 0, 0, 0.
template <class T>
void PutBytes(std::string& out, T number) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &number, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// On a short text neither the text nor the number changes. The cast to unsigned char stops bytes
// of 128 and above from spreading their sign into the higher bits.
template <class T>
bool TakeBytes(std::string_view& in, T& number) {
  if (in.size() < sizeof(T)) return false;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  std::memcpy(&number, &bits, sizeof(T));
  in.remove_prefix(sizeof(T));
  return true;
}

void PutEye(std::string& out, const maths::Quaternion& q) {
  for (float part : {q.w, q.x, q.y, q.z}) PutBytes(out, part);
}

bool TakeEye(std::string_view& in, std::optional<maths::Quaternion>& eye) {
  float w = 0, x = 0, y = 0, z = 0;
  if (!TakeBytes(in, w) || !TakeBytes(in, x) || !TakeBytes(in, y) || !TakeBytes(in, z)) return false;
  eye = maths::Quaternion(w, x, y, z);
  return true;
}

}  // namespace

// A record with 52 weights and both eyes takes 4 + 1 + 4 + 416 + 32 = 457 bytes.
std::string vtuber_msg_hub::Serialize(std::int64_t slot) const {
  std::string out(kMessageHeader);
  const Record* record = Get(slot);
  std::uint8_t parts = 0;
  if (record && record->bsWeightList) parts |= kWeightsPart;
  if (record && record->rotLEye) parts |= kLeftEyePart;
  if (record && record->rotREye) parts |= kRightEyePart;
  out.push_back(static_cast<char>(parts));
  if (!record) return out;
  if (record->bsWeightList) {
    PutBytes(out, static_cast<std::uint32_t>(record->bsWeightList->size()));
    for (double weight : *record->bsWeightList) PutBytes(out, weight);
  }
  if (record->rotLEye) PutEye(out, *record->rotLEye);
  if (record->rotREye) PutEye(out, *record->rotREye);
  return out;
}

bool vtuber_msg_hub::Deserialize(std::int64_t slot, std::string_view msg) {
  if (!msg.starts_with(kMessageHeader) || msg.size() < kMessageHeader.size() + 1) return false;
  msg.remove_prefix(kMessageHeader.size());
  const auto parts = static_cast<std::uint8_t>(msg.front());
  msg.remove_prefix(1);
  if ((parts & ~(kWeightsPart | kLeftEyePart | kRightEyePart)) != 0) return false;
  // Decoding into a local record leaves the slots untouched when a later part fails.
  Record record;
  if ((parts & kWeightsPart) != 0) {
    std::uint32_t count = 0;
    // Checking the count against the bytes left comes before the allocation, so a false count
    // cannot ask for a huge list. It also means that the reads in the loop below cannot run short.
    if (!TakeBytes(msg, count) || count > msg.size() / sizeof(double)) return false;
    std::vector<double> weights(count);
    for (double& weight : weights) TakeBytes(msg, weight);
    record.bsWeightList = std::move(weights);
  }
  if ((parts & kLeftEyePart) != 0 && !TakeEye(msg, record.rotLEye)) return false;
  if ((parts & kRightEyePart) != 0 && !TakeEye(msg, record.rotREye)) return false;
  if (!msg.empty()) return false;
  // The whole record is replaced, so parts missing from the message vanish from the slot, unlike
  // with a put.
  if (loopback && slot == SendingId) slots_[ReceivingId] = record;
  slots_[slot] = std::move(record);
  return true;
}

}  // namespace glimmora::avatarhub
