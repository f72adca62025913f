/*
 * Converts Variant values for automation calls and keeps two registries: class factories by prog
 * id, and running objects by name. Both registries are lists of name and value pairs, searched in
 * order by FindName with SameText. Registering a name that is already there replaces only the
 * value, so the entry keeps its place and its first spelling. Removing an absent name does
 * nothing. Faults throw AutomationError with a Chinese message.
 */
#include "links/Automation.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace kolvane::links {

namespace {

// Integers beyond this no longer have an exact double.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

AutomationError TypeMismatch(std::string_view what) {
  return AutomationError("类型不匹配: " + std::string(what));
}

template <class List>
auto FindName(List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(),
                      [name](const auto& entry) { return SameText(entry.first, name); });
}

}  // namespace

AutomationError UnknownMember(std::string_view name) {
  return AutomationError("对象不支持此属性或方法: " + std::string(name));
}

AutomationError BadArguments(std::string_view name) {
  return AutomationError("参数类型不匹配: " + std::string(name));
}

double Variant::AsNumber() const {
  // A long long beyond 2^53 loses precision as a double.
  if (const auto* i = std::get_if<long long>(&value_)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value_)) return *d;
  if (const auto* s = std::get_if<std::string>(&value_)) {
    if (auto x = TryParseNumber(Trim(*s))) return *x;
    throw TypeMismatch("'" + *s + "' 不是数值");
  }
  throw TypeMismatch(IsObject() ? "对象不是数值" : "空值不是数值");
}

long long Variant::AsInteger() const {
  if (const auto* i = std::get_if<long long>(&value_)) return *i;
  if (const auto* s = std::get_if<std::string>(&value_)) {
    // An integer string is tried first, so a large integer keeps its exact value. Any other string
    // goes through AsNumber, so one whose number is whole still converts.
    if (auto n = TryParseInteger(Trim(*s))) return *n;
  }
  const double x = AsNumber();
  // The negated test also rejects NaN. Example: 2.5 and 1e300 both throw.
  if (!(std::fabs(x) <= kExactIntegerLimit) || x != std::trunc(x)) {
    throw TypeMismatch("'" + FormatStored(x) + "' 不是整数");
  }
  return static_cast<long long>(x);
}

long long Variant::AsRounded() const {
  if (const auto* i = std::get_if<long long>(&value_)) return *i;
  // Rounds half to even: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
  const double x = RoundHalfEven(AsNumber());
  if (!(std::fabs(x) <= kExactIntegerLimit)) {
    throw TypeMismatch("'" + FormatStored(x) + "' 超出整数范围");
  }
  return static_cast<long long>(x);
}

std::string Variant::AsText() const {
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  if (const auto* i = std::get_if<long long>(&value_)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value_)) return FormatStored(*d);
  throw TypeMismatch(IsObject() ? "对象不是文本" : "空值不是文本");
}

ObjectRef Variant::AsObject() const {
  // An object slot that holds a null reference is rejected like any other non-object.
  if (const auto* o = std::get_if<ObjectRef>(&value_); o && *o) return *o;
  throw TypeMismatch("不是对象");
}

long long LoopCount(const Variant& count, std::string_view what) {
  const long long n = count.AsRounded();
  if (n > kMaxLinkCount) {
    throw AutomationError(std::string(what) + " 的数目 " + std::to_string(n) + " 过大");
  }
  // A negative count gives 0 loops, not an error. Only counts above kMaxLinkCount throw.
  return std::max(n, 0LL);
}

void Automation::RegisterClass(std::string progId, Factory factory) {
  if (auto it = FindName(classes_, progId); it != classes_.end()) {
    it->second = std::move(factory);
  } else {
    classes_.emplace_back(std::move(progId), std::move(factory));
  }
}

void Automation::UnregisterClass(std::string_view progId) {
  if (auto it = FindName(classes_, progId); it != classes_.end()) classes_.erase(it);
}

std::vector<std::string> Automation::ProgIds() const {
  std::vector<std::string> ids;
  ids.reserve(classes_.size());
  for (const auto& entry : classes_)
    ids.push_back(entry.first);
  return ids;
}

ObjectRef Automation::Create(std::string_view progId) const {
  auto it = FindName(classes_, progId);
  // An entry with an empty factory counts as not registered.
  if (it == classes_.end() || !it->second) {
    throw AutomationError("无效的类字符串: " + std::string(progId));
  }
  ObjectRef object;
  try {
    object = it->second();
  } catch (const std::exception& e) {
    // Only std::exception is wrapped with the prog id; anything else thrown by the factory passes
    // through unchanged.
    throw AutomationError("无法创建对象: " + std::string(progId) + ": " + e.what());
  }
  if (!object) throw AutomationError("无法创建对象: " + std::string(progId));
  return object;
}

void Automation::RegisterRunning(std::string name, ObjectRef object) {
  if (auto it = FindName(running_, name); it != running_.end()) {
    it->second = std::move(object);
  } else {
    running_.emplace_back(std::move(name), std::move(object));
  }
}

void Automation::RevokeRunning(std::string_view name) {
  if (auto it = FindName(running_, name); it != running_.end()) running_.erase(it);
}

bool Automation::IsRunning(std::string_view name) const {
  auto it = FindName(running_, name);
  // A name registered with a null object counts as not running.
  return it != running_.end() && it->second;
}

ObjectRef Automation::GetRunning(std::string_view name) const {
  auto it = FindName(running_, name);
  if (it == running_.end() || !it->second) {
    throw AutomationError("没有运行的对象: " + std::string(name));
  }
  return it->second;
}

}  // namespace kolvane::links
