#pragma once
// A small late-bound object layer: objects are created from a programmatic identifier or
// attached by name from a table of running objects, and their methods and properties are called
// by name (case-insensitively) with variant arguments. The simulator links speak only this.
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kolvane::links {

class AutoObject;
using ObjectRef = std::shared_ptr<AutoObject>;

// What the layer reports when a call cannot be made or fails; its text is what the user sees.
class AutomationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The errors of an object for a member it does not have and for arguments a member cannot take;
// `name` is the member's name.
AutomationError UnknownMember(std::string_view name);
AutomationError BadArguments(std::string_view name);

// An argument or a result: nothing, an integer, a number, a text or an object.
class Variant {
 public:
  Variant() = default;
  Variant(int v) : value_(static_cast<long long>(v)) {}
  Variant(long long v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(ObjectRef v) : value_(std::move(v)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsInteger() const { return std::holds_alternative<long long>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsObject() const { return std::holds_alternative<ObjectRef>(value_); }

  // Conversions as a late-bound call makes them: an integer or a number reads as a number, a
  // text that reads completely as one too; anything else throws AutomationError.
  double AsNumber() const;
  // A number with no fraction, or a text that reads as an integer.
  long long AsInteger() const;
  // A text as it is; a number in its shortest general form (15 digits).
  std::string AsText() const;
  // An object that is not empty.
  ObjectRef AsObject() const;

  bool operator==(const Variant&) const = default;

 private:
  std::variant<std::monostate, long long, double, std::string, ObjectRef> value_;
};

// One late-bound object. A property is a call with no arguments (or with an index).
class AutoObject {
 public:
  virtual ~AutoObject() = default;
  // Calls the method or reads the property `name` (compared without regard to case). Throws
  // AutomationError for an unknown name, wrong arguments or a failure of the object.
  virtual Variant Invoke(std::string_view name, std::span<const Variant> args) = 0;
};

// Invoke with its arguments written out: Call(db, "SetOption", "DoublePrecision", "1").
template <class... Args>
Variant Call(const ObjectRef& object, std::string_view name, Args&&... args) {
  if (!object) throw AutomationError(std::string(name) + ": 对象为空");
  const Variant list[] = {Variant(std::forward<Args>(args))..., Variant()};
  return object->Invoke(name, std::span<const Variant>(list, sizeof...(Args)));
}

// The class registry (programmatic identifier → factory, in registration order) and the table
// of running objects. One per program; tests make their own.
class Automation {
 public:
  using Factory = std::function<ObjectRef()>;

  // Registers a class; an identifier registered again keeps its place and takes the new
  // factory.
  void RegisterClass(std::string progId, Factory factory);
  void UnregisterClass(std::string_view progId);
  // The registered identifiers in registration order.
  std::vector<std::string> ProgIds() const;
  // A new object of the class; AutomationError (naming the identifier) when none is
  // registered or the factory fails.
  ObjectRef Create(std::string_view progId) const;

  void RegisterRunning(std::string name, ObjectRef object);
  void RevokeRunning(std::string_view name);
  bool IsRunning(std::string_view name) const;
  // The running object of that name; AutomationError when there is none.
  ObjectRef GetRunning(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, Factory>> classes_;
  std::vector<std::pair<std::string, ObjectRef>> running_;
};

}  // namespace kolvane::links
