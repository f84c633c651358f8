/*
 * Keeps the script fields of post effects and tells the script host of writes to them, while a
 * service finds the live effects by handle. Build registers the effect with the service and lets
 * the host initialise it; Release undoes this in the opposite direction. Fields live in one table,
 * but number writes wait in the effect's own storage, and whatever reads or writes that table
 * takes them in first. The counter tableWrites_ tells whether the remembered kind of a number
 * field still holds. The service keeps weak references, so it never keeps an effect alive.
 */
#include "platform/tamrixcore/post_effect_entity.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/local_count.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {
// The handles of the runtime's post effects, from 1.
const char kHandles = 0;

std::int64_t NextHandle(runtime::Runtime& runtime) {
  return runtime::NextInCount(runtime, &kHandles);
}
}  // namespace

value::Value NumbersValue(const double* numbers, std::size_t count, bool plain) {
  const auto at = [&](std::size_t c) { return static_cast<float>(numbers[c]); };
  switch (count) {
    case 1:
      return plain ? value::Num(numbers[0]) : value::Value(maths::vector1(at(0)));
    case 2:
      return maths::vector2(at(0), at(1));
    case 3:
      return maths::vector3(at(0), at(1), at(2));
    case 4:
      return maths::vector4(at(0), at(1), at(2), at(3));
    default:
      return {};
  }
}

const value::NativeTypeRecord& PostEffectEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "PostEffectEntity", &IResourceEntity::Type(),
      // Made by type name (scene bundles): an effect of no camera until one attaches it.
      [](const value::NativePtr&, bool) -> value::NativePtr { return std::make_shared<PostEffectEntity>(); });
  return *record;
}

PostEffectEntity::PostEffectEntity()
    : handle_(NextHandle(GetEngine().GetRuntime())),
      parameters_(value::Table::Make()),
      hints_(value::Table::Make()) {}

PostEffectEntity::PostEffectEntity(Engine& engine)
    : IResourceEntity(engine),
      handle_(NextHandle(engine.GetRuntime())),
      parameters_(value::Table::Make()),
      hints_(value::Table::Make()) {}

bool PostEffectEntity::Accepts(const IMetadata& m) const {
  const auto* t = m.RTTI();
  return t && t->isType(PathMetadata::Type());
}

bool PostEffectEntity::Build() {
  auto path = Last<PathMetadata>();
  if (!path || path->Path.empty()) {
    corelib::LogError("PostEffectEntity: CreateResource without a script path");
    return false;
  }
  scriptPath_ = path->Path;
  std::string_view stem = StripPathPrefix(scriptPath_);
  if (auto slash = stem.find_last_of('/'); slash != std::string_view::npos) stem.remove_prefix(slash + 1);
  // A dot in first place is no extension, so ".blur" stays whole, while "fx/blur.v2.lua" gives
  // "blur.v2" because only the last dot counts.
  if (auto dot = stem.find_last_of('.'); dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
  name_ = std::string(stem);
  auto& service = GetEngine().GetPostEffectService();
  // Asked before registering, so that a refused effect leaves no entry behind and keeps a null
  // service_.
  if (!service.HasRoom()) {
    corelib::LogError("PostEffectEntity: " + scriptPath_ +
                      " is refused: " + std::to_string(PostEffectService::kMostLiveEffects) +
                      " post effects are live, the most a runtime holds");
    return false;
  }
  service.Register(std::static_pointer_cast<PostEffectEntity>(shared_from_this()));
  service_ = &service;
  // A copy of the service's answer, so that the inline number writes can test a flag;
  // SetScriptHost renews it when the host changes.
  hostHears_ = service.GetParameterListener() != nullptr;
  auto* host = service.GetScriptHost();
  // Without a host the registration stays unknown, and Parameters then lists every string or other
  // key the table holds.
  if (!host) return true;
  // Comes before Initialize, which registers the parameters: an effect that registers none then
  // publishes an empty table instead of all its fields.
  BeginRegistration();
  return host->Initialize(*this);
}

const value::TablePtr& PostEffectEntity::Fields() const {
  TakeNumberWrites();
  // The caller may write the table: no number field's kind is known past here.
  ++tableWrites_;
  return parameters_;
}

// The table takes the value before the readiness test, so a write made ahead of initialisation is
// kept although no host hears it.
void PostEffectEntity::SetParameter(std::string_view name, const value::Value& value) {
  if (isReleased()) return;
  // Earlier number writes go first, so that this write stands over them.
  TakeNumberWrites();
  ++tableWrites_;
  parameters_->rawset(name, value);
  if (!isReady() || !service_) return;
  if (auto* host = service_->GetParameterListener()) host->SetParameter(*this, name, value);
}

void PostEffectEntity::SetParameter(value::Table::FieldSlot& field, const value::Value& value) {
  if (!field.key().isString() || isReleased()) return;
  TakeNumberWrites();
  ++tableWrites_;
  // The write may take the table's own copy of the key text into the slot, letting go of the slot's:
  // the name is read after it.
  parameters_->rawset(field, value);
  if (!isReady() || !service_) return;
  if (auto* host = service_->GetParameterListener())
    host->SetParameter(*this, *field.key().asString(), value);
}

// The id is the index in numberFields_, which only grows, so an id stays valid as long as the
// effect. Adding a field may move the storage, so references to a NumberField must not be held
// across this call.
PostEffectEntity::NumberFieldId PostEffectEntity::PrepareNumberField(std::string_view name) {
  for (std::size_t id = 0; id < numberFields_.size(); ++id)
    if (numberFields_[id].name == name) return static_cast<NumberFieldId>(id);
  numberFields_.emplace_back(name);
  return static_cast<NumberFieldId>(numberFields_.size() - 1);
}

void PostEffectEntity::SetNumbersOneByOne(const NumberWrite* writes, std::size_t count,
                                          const double* numbers) {
  // The numbers advance by each write's own count, also past a write that is refused: with counts
  // 3 and 1 the second write reads numbers[3]. If the host releases the effect while listening,
  // StoreNumbers refuses the remaining writes.
  for (const NumberWrite* write = writes; write != writes + count; numbers += write->count, ++write)
    SetNumbersAsHeld(write->field, numbers, write->count);
}

// Called only while the field is not pending, so an id is queued once: a hundred writes to one
// field between two reads cost one table write, with the last numbers.
void PostEffectEntity::KeepPending(NumberFieldId id) {
  numberFields_[id].pending = true;
  pendingNumbers_.push_back(id);
}

// The caller has checked isHeardByScriptHost, so service_ is not null here. The write is already
// stored as pending, so a host that reads the field while listening finds the new value.
void PostEffectEntity::TellScriptHost(const NumberField& field) {
  auto* host = service_->GetParameterListener();
  if (!host) return;
  // The host may prepare another field (moving the storage) while it listens: it gets copies.
  const std::string name = field.name;
  host->SetParameter(*this, name, NumbersValue(field.numbers, field.count, field.plain));
}

// Reached when kindAt differs from tableWrites_. A new field has kindAt 0 while the counter starts
// at 1, so its first question always reads the table; the answer then serves until the counter
// moves.
bool PostEffectEntity::ReadHeldKind(NumberFieldId id) const {
  // Not pending: the write that moved the count on took the number writes first.
  NumberField& field = numberFields_[id];
  field.holdsPlain = parameters_->rawget(field.field).isNumeric();
  field.kindAt = tableWrites_;
  return field.holdsPlain;
}

// Leaves tableWrites_ alone: the table receives just the kind that KeepNumbers noted in
// holdsPlain, so the remembered kinds stay right. It is const because readers call it, and the
// storage it changes is mutable.
void PostEffectEntity::TakeAllNumberWrites() const {
  // A plain table's writes call nothing back.
  for (NumberFieldId id : pendingNumbers_) {
    NumberField& field = numberFields_[id];
    field.pending = false;
    parameters_->rawset(field.field, NumbersValue(field.numbers, field.count, field.plain));
  }
  pendingNumbers_.clear();
}

void PostEffectEntity::SetParameters(const value::TablePtr& parameters) {
  if (isReleased() || !parameters) return;
  for (const auto& [key, value] : *parameters) {
    // Entries whose key is not a string are passed over.
    if (const std::string* name = key.asString()) SetParameter(*name, value);
  }
}

// Pending numbers are taken first, so the copy is current. If "a" and "b" are registered but only
// "a" and "c" hold values, the result has "a" alone.
value::TablePtr PostEffectEntity::Parameters() const {
  TakeNumberWrites();
  auto listed = value::Table::Make();
  if (!registrationKnown_) {
    for (const auto& [key, value] : *parameters_) listed->rawset(key, value);
    return listed;
  }
  for (const std::string& name : registered_) {
    value::Value field = parameters_->rawget(name);
    if (!field.isAbsent()) listed->rawset(name, field);
  }
  return listed;
}

void PostEffectEntity::BeginRegistration() {
  registrationKnown_ = true;
  registered_.clear();
  hints_ = value::Table::Make();
}

// Registering also marks the registration as known, even without BeginRegistration, and so narrows
// Parameters to the registered names. A repeated name keeps its first place; a new hint replaces
// the old one, and an absent hint leaves it.
void PostEffectEntity::RegisterScriptParameter(std::string_view name, const value::Value& hint) {
  if (name.empty()) {
    corelib::LogError("RegisterScriptParameter: a parameter needs a name");
    return;
  }
  registrationKnown_ = true;
  if (std::find(registered_.begin(), registered_.end(), name) == registered_.end())
    registered_.emplace_back(name);
  if (!hint.isAbsent()) hints_->rawset(name, hint);
}

value::Value PostEffectEntity::GetParameterHint(std::string_view name) const {
  return hints_->rawget(name);
}

MaterialPtr PostEffectEntity::GetMaterial(std::string_view path) const {
  for (const auto& m : materials_)
    if (m->MatchesPath(path)) return m;
  return nullptr;
}

void PostEffectEntity::AddMaterial(const MaterialPtr& material) {
  if (material) materials_.push_back(material);
}

// The order matters: the host is told while the effect is still registered and has its materials,
// then the service forgets the handle, and the base class is released last. A second call returns
// at once.
void PostEffectEntity::Release() {
  if (isReleased()) return;
  // The service that holds the effect (none once it is gone, or before the effect was made).
  if (service_) {
    if (auto* host = service_->GetScriptHost(); host && isReady()) host->Release(*this);
    service_->Unregister(handle_);
  }
  service_ = nullptr;
  for (const auto& m : materials_) m->Release();
  materials_.clear();
  IResourceEntity::Release();
}

// Clears the back pointer, which a later Release or parameter write would otherwise follow into a
// destroyed service.
PostEffectService::~PostEffectService() {
  // An effect that outlives the service is held by none.
  for (const auto& [handle, held] : effects_)
    if (const std::shared_ptr<PostEffectEntity> effect = held.lock(); effect && effect->service_ == this)
      effect->service_ = nullptr;
}

// Effects already held get the new hearing flag, but no Initialize call is made for them here.
void PostEffectService::SetScriptHost(std::shared_ptr<IPostEffectScriptHost> host) {
  host_ = std::move(host);
  hostHears_ = host_ && host_->HearsParameters();
  for (const auto& [handle, held] : effects_)
    if (const std::shared_ptr<PostEffectEntity> effect = held.lock(); effect && effect->service_ == this)
      effect->hostHears_ = hostHears_;
}

// Sweeps out entries of effects that are gone or released before counting, so that they do not use
// up the limit.
bool PostEffectService::HasRoom() {
  std::erase_if(effects_, [](const auto& entry) {
    const std::shared_ptr<PostEffectEntity> effect = entry.second.lock();
    return !effect || effect->isReleased();
  });
  return effects_.size() < kMostLiveEffects;
}

std::int64_t PostEffectService::Register(const std::shared_ptr<PostEffectEntity>& effect) {
  effects_[effect->GetPostEffectHandle()] = effect;
  return effect->GetPostEffectHandle();
}

void PostEffectService::Unregister(std::int64_t handle) {
  effects_.erase(handle);
}

// The shared pointer answered keeps the effect alive while the caller works with it, even if its
// last other owner lets go meanwhile.
std::shared_ptr<PostEffectEntity> PostEffectService::Find(std::int64_t handle) const {
  auto it = effects_.find(handle);
  if (it == effects_.end()) return nullptr;
  auto effect = it->second.lock();
  return effect && !effect->isReleased() ? effect : nullptr;
}

// True means that the effect was found and given the value, not that a host heard it.
bool PostEffectScriptAgent::SetPostEffectParameter(std::int64_t handle, std::string_view name,
                                                   const value::Value& value) {
  auto effect = service_.Find(handle);
  if (!effect) {
    corelib::LogError("SetPostEffectParameter: no post effect of handle " + std::to_string(handle));
    return false;
  }
  effect->SetParameter(name, value);
  return true;
}

bool PostEffectScriptAgent::SetPostEffectParameter(PostEffectEntity& effect, value::Table::FieldSlot& field,
                                                   const value::Value& value) {
  // The caller has the effect itself, so this test replaces the search by handle.
  if (!effect.isHeldByService()) return NotHeld(effect);
  effect.SetParameter(field, value);
  return true;
}

bool PostEffectScriptAgent::NotHeld(const PostEffectEntity& effect) {
  corelib::LogError("SetPostEffectParameter: no post effect of handle " +
                    std::to_string(effect.GetPostEffectHandle()));
  return false;
}

// An unknown handle gives an absent value without a log entry, which differs from the empty table
// of an effect that publishes nothing.
value::Value PostEffectScriptAgent::GetPostEffectParameters(std::int64_t handle) const {
  auto effect = service_.Find(handle);
  return effect ? value::Value(effect->Parameters()) : value::Value();
}

}  // namespace glimmora::tamrixcore
