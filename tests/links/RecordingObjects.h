#pragma once
// A double of the automation layer: objects that write every call into a shared log, as
// "db.SetOption(DoublePrecision,1)", and answer from a small table.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Numbers.h"
#include "links/Automation.h"

namespace kolvane::links::test {

using CallLog = std::vector<std::string>;

class RecordingObject;

// An argument as the log writes it: a text as it is, a number in its stored form, an object by
// its name.
std::string ArgText(const Variant& v);

class RecordingObject : public AutoObject {
 public:
  RecordingObject(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
  const std::string& Name() const { return name_; }

  // The answer to a call written as in the log without the object's name: "Count()",
  // "GetAttribute(FeedTrays,0)"; a bare member name ("DeleteObject") answers any arguments. A
  // later answer to the same call replaces the earlier one.
  RecordingObject& Answer(std::string call, Variant result) {
    answers_.insert(answers_.begin(), {std::move(call), std::move(result), std::nullopt});
    return *this;
  }
  // That call fails with the message.
  RecordingObject& Answer(std::string call, const std::shared_ptr<RecordingObject>& object) {
    return Answer(std::move(call), Variant(ObjectRef(object)));
  }
  RecordingObject& Fail(std::string call, std::string message) {
    answers_.insert(answers_.begin(), {std::move(call), Variant(), std::move(message)});
    return *this;
  }

  Variant Invoke(std::string_view name, std::span<const Variant> args) override {
    std::string call(name);
    call += '(';
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) call += ',';
      call += ArgText(args[i]);
    }
    call += ')';
    log_.push_back(name_ + "." + call);
    const Entry* any = nullptr;
    bool known = false;
    for (const Entry& e : answers_) {
      if (SameText(e.call, call)) return e.Result();
      const bool bare = e.call.find('(') == std::string::npos;
      if (bare && SameText(e.call, name) && !any) any = &e;
      if (SameText(e.call.substr(0, e.call.find('(')), name)) known = true;
    }
    if (any) return any->Result();
    if (known) throw BadArguments(name);
    throw UnknownMember(name);
  }

 private:
  struct Entry {
    std::string call;
    Variant result;
    std::optional<std::string> failure;
    Variant Result() const {
      if (failure) throw AutomationError(*failure);
      return result;
    }
  };
  std::string name_;
  CallLog& log_;
  std::vector<Entry> answers_;
};

inline std::string ArgText(const Variant& v) {
  if (v.IsEmpty()) return "<empty>";
  if (v.IsObject()) {
    auto* r = dynamic_cast<RecordingObject*>(v.AsObject().get());
    return r ? r->Name() : "<object>";
  }
  return v.AsText();
}

// Objects of one scene, all writing into its log.
struct Recorder {
  CallLog log;

  std::shared_ptr<RecordingObject> Make(std::string name) {
    return std::make_shared<RecordingObject>(std::move(name), log);
  }
};

}  // namespace kolvane::links::test
