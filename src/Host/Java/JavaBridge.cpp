/*
 * Carries typed values, calls and field reads between C++ callers and objects that answer by name,
 * and turns unknown names, wrong types and null targets into JavaException. A call borrows a
 * per-thread argument list, passes it to the object's Invoke and gives the list back on return;
 * the answer is then read through a typed As. Conversions follow the stored type and allow only a
 * few numeric widenings.
 */
#include "Host/Java/JavaBridge.h"

#include <array>

namespace Host {

namespace {
// Noreturn lets each As end here without a return value. A long read as an int gives
// "java.lang.ClassCastException: long cannot be read as int".
[[noreturn]] void Mismatch(const char* want, const JavaValue& v) {
  throw JavaException(std::string("java.lang.ClassCastException: ") + v.TypeName() + " cannot be read as " + want);
}
}  // namespace

namespace detail {
namespace {
constexpr size_t kKeptDepths = 4;
// Set when the thread's lists are gone: a call made after that, while the
// thread's other objects are torn down, makes its own.
thread_local bool t_callsEnded = false;
struct KeptCalls {
  std::array<JavaArgs, kKeptDepths> lists;
  // Values a shorter call left over, texts with their storage, for a longer one.
  std::array<JavaArgs, kKeptDepths> spares;
  // Calls under way on kept lists, and so the index of the next free one. With four under way, a
  // fifth nested call uses its own list.
  size_t depth = 0;
  ~KeptCalls() { t_callsEnded = true; }
};
thread_local KeptCalls t_calls;
}  // namespace

CallArgs::CallArgs(size_t count) : list_(&own_) {
  // The flag is tested first because t_calls must not be touched once it is destroyed; the flag, a
  // plain bool, can still be read then.
  if (t_callsEnded || t_calls.depth >= kKeptDepths) {
    own_.resize(count);
    return;
  }
  JavaArgs& spare = t_calls.spares[t_calls.depth];
  list_ = &t_calls.lists[t_calls.depth++];
  kept_ = true;
  // Surplus values leave from the back and return in reverse, so each slot gets its own text
  // storage again. Going from 3 arguments to 1 parks slots 2 and 1; the next call with 3 takes
  // back 1, then 2.
  while (list_->size() > count) {
    spare.push_back(std::move(list_->back()));
    list_->pop_back();
  }
  while (list_->size() < count) {
    if (spare.empty()) {
      list_->emplace_back();
      continue;
    }
    list_->push_back(std::move(spare.back()));
    spare.pop_back();
  }
}

CallArgs::~CallArgs() {
  if (!kept_) return;
  // Released before depth drops: if letting go of an object runs a destructor that calls across
  // the bridge, that call takes the next list, not the one being emptied.
  for (JavaValue& v : *list_) v.Release();
  --t_calls.depth;
}
}  // namespace detail

// An empty handle is stored as plain null, so its TypeName is "null" and not "Object".
JavaValue::JavaValue(const JavaObject& o) {
  if (o.instance()) v_ = o.instance();
}

bool JavaValue::IsNull() const {
  if (std::holds_alternative<std::monostate>(v_)) return true;
  // A value can hold an object or proxy pointer that is itself empty; that counts as null too.
  if (auto* i = std::get_if<std::shared_ptr<JavaInstance>>(&v_)) return !*i;
  if (auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&v_)) return !*p;
  return false;
}

const char* JavaValue::TypeName() const {
  // Indexed by the variant's alternative, so the order must match the declaration of v_.
  static const char* names[] = {"null",   "boolean", "int",    "long",   "float", "double",
                                "String", "int[]",   "long[]", "Object", "Proxy"};
  return names[v_.index()];
}

template <>
bool JavaValue::As<bool>() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  Mismatch("boolean", *this);
}
// Nothing narrows: a long is refused even when it would fit. Null is refused as well, since a
// primitive has no empty form.
template <>
int32_t JavaValue::As<int32_t>() const {
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  Mismatch("int", *this);
}
template <>
int64_t JavaValue::As<int64_t>() const {
  if (auto* l = std::get_if<int64_t>(&v_)) return *l;
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;  // widening, as the machine does
  Mismatch("long", *this);
}
template <>
float JavaValue::As<float>() const {
  if (auto* f = std::get_if<float>(&v_)) return *f;
  // Large ints round: 16777217 reads as 16777216.
  if (auto* i = std::get_if<int32_t>(&v_)) return float(*i);
  Mismatch("float", *this);
}
template <>
double JavaValue::As<double>() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* f = std::get_if<float>(&v_)) return *f;
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  if (auto* l = std::get_if<int64_t>(&v_)) return double(*l);
  Mismatch("double", *this);
}
template <>
std::string JavaValue::As<std::string>() const {
  return Text();
}
// The reference points into this value, or to a shared empty string for null, so it must not
// outlive the value or be kept across a change to it.
const std::string& JavaValue::Text() const {
  static const std::string empty;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (IsNull()) return empty;
  Mismatch("String", *this);
}
template <>
std::vector<int32_t> JavaValue::As<std::vector<int32_t>>() const {
  if (auto* a = std::get_if<std::vector<int32_t>>(&v_)) return *a;
  if (IsNull()) return {};
  Mismatch("int[]", *this);
}
template <>
std::vector<int64_t> JavaValue::As<std::vector<int64_t>>() const {
  // Arrays do not widen: an int[] is no long[].
  if (auto* a = std::get_if<std::vector<int64_t>>(&v_)) return *a;
  if (IsNull()) return {};
  Mismatch("long[]", *this);
}
template <>
JavaObject JavaValue::As<JavaObject>() const {
  if (auto* i = std::get_if<std::shared_ptr<JavaInstance>>(&v_)) return JavaObject(*i);
  if (IsNull()) return {};
  Mismatch("Object", *this);
}
template <>
std::shared_ptr<JavaProxy> JavaValue::As<std::shared_ptr<JavaProxy>>() const {
  if (auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&v_)) return *p;
  if (IsNull()) return {};
  Mismatch("Proxy", *this);
}
template <>
JavaValue JavaValue::As<JavaValue>() const {
  return *this;
}

JavaValue JavaInstance::Invoke(std::string_view method, const JavaArgs&) {
  throw JavaException("java.lang.NoSuchMethodError: " + ClassName() + "." + std::string(method));
}
JavaValue JavaInstance::GetField(std::string_view field) {
  throw JavaException("java.lang.NoSuchFieldError: " + ClassName() + "." + std::string(field));
}

ScriptedInstance& ScriptedInstance::On(std::string method, Handler handler) {
  methods_[std::move(method)] = std::move(handler);
  return *this;
}
ScriptedInstance& ScriptedInstance::Set(std::string field, JavaValue value) {
  fields_[std::move(field)] = std::move(value);
  return *this;
}
JavaValue ScriptedInstance::Invoke(std::string_view method, const JavaArgs& args) {
  auto it = methods_.find(method);
  // The base version throws the NoSuchMethodError that names this class and method.
  if (it == methods_.end()) return JavaInstance::Invoke(method, args);
  return it->second(args);
}
JavaValue ScriptedInstance::GetField(std::string_view field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) return JavaInstance::GetField(field);
  return it->second;
}

std::string JavaObject::ClassName() const { return instance_ ? instance_->ClassName() : std::string(); }

JavaValue JavaObject::CallValue(std::string_view method, const JavaArgs& args) const {
  if (!instance_) throw JavaException("java.lang.NullPointerException: " + std::string(method) + " on null");
  return instance_->Invoke(method, args);
}

JavaValue JavaObject::GetValue(std::string_view field) const {
  if (!instance_) throw JavaException("java.lang.NullPointerException: field " + std::string(field) + " of null");
  return instance_->GetField(field);
}

JavaValue JavaProxy::Invoke(std::string_view method, const JavaArgs& args) {
  auto it = handlers_.find(method);
  // A listener may leave callbacks out. The null answer reads as an empty string, array or object,
  // but throws when read as a boolean or a number.
  if (it == handlers_.end()) return {};
  return it->second(args);
}

JavaProxy& JavaProxy::On(std::string method, ScriptedInstance::Handler handler) {
  handlers_[std::move(method)] = std::move(handler);
  return *this;
}

}  // namespace Host
