#pragma once
// PostEffectEntity: a full-screen effect on one camera. It takes its script as a PathMetadata;
// CreateResource initialises it through the post-effect service (true once initialised). Effects of
// one camera run in ascending queue order after the camera has drawn, the enabled ones only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/resource_entity.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class PostEffectService;

class PostEffectEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit PostEffectEntity(Engine& engine);
  PostEffectEntity();  // the bare form: the current runtime's engine

  // The script path, and the name the effect is found by: the file name without folder and extension.
  const std::string& GetScriptPath() const { return scriptPath_; }
  const std::string& GetName() const { return name_; }
  // The handle by which the service's script agent finds this effect.
  std::int64_t GetPostEffectHandle() const { return handle_; }

  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool Active() const { return enabled_ && isReady(); }
  bool isEnabled() const { return enabled_; }
  void SetQueue(std::int64_t queue) { queue_ = queue; }
  std::int64_t Queue() const { return queue_; }

  // The fields of the effect's script object by name: every value written by name, registered or
  // not, in the kind it was written (a plain number and a one-component vector stay apart; a value of
  // an unexpected kind is kept as it came). The effect reads and writes them here.
  const value::TablePtr& Fields() const;
  // Sets a field of the effect's script: kept in Fields and handed to the script host once the effect
  // is initialised (an effect initialised later finds it there). An absent value removes the field.
  void SetParameter(std::string_view name, const value::Value& value);
  value::Value GetParameter(std::string_view name) const {
    TakeNumberWrites();
    return parameters_->rawget(name);
  }
  // The same write and read through a prepared key (value/table.h), for a field set frame after frame.
  void SetParameter(value::Table::FieldSlot& field, const value::Value& value);
  value::Value GetParameter(const value::Table::FieldSlot& field) const {
    TakeNumberWrites();
    return parameters_->rawget(field);
  }

  // Number fields: a field written frame after frame as one to four numbers, prepared once by name
  // (the same id for the same name). A number write keeps the numbers in the effect's own storage and
  // the field table takes them before anything reads or writes the fields (GetParameter, Fields,
  // Parameters, a write by name), so every reader finds what SetParameter of NumbersValue(...) would
  // have left, entries in the order of their first writes. The script host of the service holding
  // the effect hears each number write as it hears a write by name, with that value (when it hears
  // writes at all).
  using NumberFieldId = std::uint32_t;
  NumberFieldId PrepareNumberField(std::string_view name);
  // Writes `count` numbers (1 to 4) as NumbersValue makes them; any other count writes nothing.
  void SetNumbers(NumberFieldId id, const double* numbers, std::size_t count, bool plain) {
    if (StoreNumbers(id, numbers, count, plain) && isHeardByScriptHost()) TellScriptHost(numberFields_[id]);
  }
  // The same, one number kept in the kind the field holds: plain when it holds a plain number, else a
  // vector1.
  void SetNumbersAsHeld(NumberFieldId id, const double* numbers, std::size_t count) {
    SetNumbers(id, numbers, count, count == 1 && HoldsPlainNumber(id));
  }
  // A run of number writes in order, each SetNumbersAsHeld(field, the next `count` of `numbers`,
  // count): for a caller that writes several fields of the effect at once (the checks that hold for
  // the whole run are made once).
  struct NumberWrite {
    NumberFieldId field = 0;
    std::uint32_t count = 0;
  };
  void SetNumbersAsHeld(const NumberWrite* writes, std::size_t count, const double* numbers) {
    if (isReleased()) return;
    // A host may do anything while it listens: then each write on its own.
    if (isHeardByScriptHost()) return SetNumbersOneByOne(writes, count, numbers);
    // Nothing is called back: the effect stays unreleased and its fields stay put through the run.
    NumberField* const held = numberFields_.data();
    const std::size_t fields = numberFields_.size();
    for (const NumberWrite* write = writes; write != writes + count; numbers += write->count, ++write) {
      const std::uint32_t n = write->count;
      if (write->field >= fields || n - 1u > 3u) continue;
      NumberField& field = held[write->field];
      // A field the table has not taken since its last number write of as many numbers: that write's
      // kind still stands (the table was not written meanwhile), so only the numbers change.
      if (field.pending && field.count == n && field.kindAt == tableWrites_) {
        for (std::uint32_t c = 0; c < n; ++c) field.numbers[c] = numbers[c];
        continue;
      }
      const bool plain =
          n == 1 && (field.kindAt == tableWrites_ ? field.holdsPlain : ReadHeldKind(write->field));
      KeepNumbers(field, write->field, numbers, n, plain);
    }
  }
  // Whether the field holds a plain number (GetParameter(name).isNumeric()); answered without reading
  // the table while the field's last write was a number write.
  bool HoldsPlainNumber(NumberFieldId id) const {
    if (id >= numberFields_.size()) return false;
    const NumberField& field = numberFields_[id];
    return field.kindAt == tableWrites_ ? field.holdsPlain : ReadHeldKind(id);
  }

  // Whether the post-effect service holds the effect: made (CreateResource registered it) and not
  // released. The service's Find answers the effect by its handle exactly then.
  bool isHeldByService() const { return service_ && !isReleased(); }
  // Whether a write now reaches a script host: the effect is initialised and held by a service whose
  // host hears parameter writes (IPostEffectScriptHost::HearsParameters). A host that hears may do
  // anything while it listens; one that does not is not called.
  bool isHeardByScriptHost() const { return service_ && hostHears_ && isReady(); }

  // The published parameters, a new table: every registered field that holds a value, with its
  // value. Until a script host has initialised the effect (no registration is known) every field
  // counts, so that a runtime without one keeps and stores what was written. Writing into the table
  // changes no field (a scene-bundle reader fills what it reads into it, and the effect's Initialize
  // runs before the stored values are set).
  value::TablePtr Parameters() const;
  // Writes each entry of the table as SetParameter writes one; fields it does not name keep their
  // values (a scene bundle's stored parameters replace the defaults the effect's Initialize set).
  void SetParameters(const value::TablePtr& parameters);

  // The script host calls this before the effect's Initialize: registration starts, empty.
  void BeginRegistration();
  bool isRegistrationKnown() const { return registrationKnown_; }
  // Publishes a field by name (listed once, in order of registration; also before the field holds a
  // value), with an optional hint of how an editor offers it (a record with `uiType`...).
  void RegisterScriptParameter(std::string_view name, const value::Value& hint = {});
  const std::vector<std::string>& RegisteredParameters() const { return registered_; }
  // The hint a field was registered with; absent when none.
  value::Value GetParameterHint(std::string_view name) const;

  // Materials the effect made (through its host), in order.
  const std::vector<MaterialPtr>& GetMaterials() const { return materials_; }
  // The material of that path, with or without its prefix, or null.
  MaterialPtr GetMaterial(std::string_view path) const;
  void AddMaterial(const MaterialPtr& material);

  std::shared_ptr<CameraComponent> GetCamera() const { return camera_.lock(); }
  void SetCamera(const std::shared_ptr<CameraComponent>& camera) { camera_ = camera; }

  void Release() override;

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;

 private:
  std::string scriptPath_;
  std::string name_;
  std::int64_t handle_;
  friend class PostEffectService;
  PostEffectService* service_ = nullptr;  // the service holding the effect, from Build to Release
  bool hostHears_ = false;                // whether that service's script host hears writes
  bool enabled_ = true;
  std::int64_t queue_ = 0;
  value::TablePtr parameters_;
  // The number fields' own storage, and the ids of those written since the table last took them (in
  // order of first write). `tableWrites_` counts the writes that reached the table otherwise: a number
  // field's `kindAt` equal to it means `holdsPlain` still tells the table's kind of that field.
  struct NumberField {
    explicit NumberField(std::string_view name) : name(name), field(value::Value(this->name)) {}
    std::string name;  // stays put while a table write may swap the slot's own copy of the key
    value::Table::FieldSlot field;
    double numbers[4] = {0, 0, 0, 0};
    std::uint8_t count = 0;
    bool plain = false;
    bool pending = false;
    bool holdsPlain = false;
    std::uint64_t kindAt = 0;
  };
  // Keeps a number write in the field's storage; false (nothing kept) on a released effect, an unknown
  // field or a count no write takes.
  bool StoreNumbers(NumberFieldId id, const double* numbers, std::size_t count, bool plain) {
    if (isReleased() || id >= numberFields_.size() || count < 1 || count > 4) return false;
    KeepNumbers(numberFields_[id], id, numbers, count, plain && count == 1);
    return true;
  }
  // The write itself, of a known field and a count from 1 to 4.
  void KeepNumbers(NumberField& field, NumberFieldId id, const double* numbers, std::size_t count,
                   bool plain) {
    for (std::size_t c = 0; c < count; ++c) field.numbers[c] = numbers[c];
    field.count = static_cast<std::uint8_t>(count);
    field.plain = plain;
    field.holdsPlain = plain;
    field.kindAt = tableWrites_;
    if (!field.pending) KeepPending(id);
  }
  void KeepPending(NumberFieldId id);
  void SetNumbersOneByOne(const NumberWrite* writes, std::size_t count, const double* numbers);
  // Hands the table the number writes it has not taken yet.
  void TakeNumberWrites() const {
    if (!pendingNumbers_.empty()) TakeAllNumberWrites();
  }
  void TakeAllNumberWrites() const;
  bool ReadHeldKind(NumberFieldId id) const;
  void TellScriptHost(const NumberField& field);
  mutable std::vector<NumberField> numberFields_;
  mutable std::vector<NumberFieldId> pendingNumbers_;
  mutable std::uint64_t tableWrites_ = 1;
  bool registrationKnown_ = false;
  std::vector<std::string> registered_;
  value::TablePtr hints_;
  std::vector<MaterialPtr> materials_;
  std::weak_ptr<CameraComponent> camera_;
};

using PostEffectPtr = std::shared_ptr<PostEffectEntity>;

// The value of `count` numbers: one as a plain number (`plain`) or a vector1, two to four a vector of
// that many float components; absent for any other count.
value::Value NumbersValue(const double* numbers, std::size_t count, bool plain);

}  // namespace glimmora::tamrixcore
