#include "links/ProfileObjects.h"

#include "core/Numbers.h"

namespace kolvane::links::provider {

Members& Members::Method(std::string_view name, Fn fn) {
  members_.emplace_back(name, std::move(fn));
  return *this;
}

Members& Members::Property(std::string_view name, std::function<Variant()> fn) {
  return Method(name, [name, fn = std::move(fn)](Args args) {
    ExpectArgs(args, 0, name);
    return fn();
  });
}

Variant Members::Invoke(std::string_view name, Args args) {
  for (const auto& [member, fn] : members_) {
    if (SameText(member, name)) return fn(args);
  }
  throw UnknownMember(name);
}

void ExpectArgs(Args args, std::size_t count, std::string_view member) {
  if (args.size() != count) throw BadArguments(member);
}

std::string TextArg(Args args, std::size_t i, std::string_view member) {
  if (i >= args.size() || !args[i].IsText()) throw BadArguments(member);
  return args[i].AsText();
}

long long IntegerArg(Args args, std::size_t i, std::string_view member) {
  if (i >= args.size() || !(args[i].IsInteger() || args[i].IsNumber())) {
    throw BadArguments(member);
  }
  try {
    return args[i].AsInteger();
  } catch (const AutomationError&) {
    throw BadArguments(member);
  }
}

std::size_t IndexArg(Args args, std::size_t i, std::size_t count, std::string_view member) {
  long long index = IntegerArg(args, i, member);
  if (index < 0 || static_cast<unsigned long long>(index) >= count) {
    throw AutomationError(std::string(member) + ": 下标 " + std::to_string(index) +
                          " 超出范围 (共 " + std::to_string(count) + " 项)");
  }
  return static_cast<std::size_t>(index);
}

}  // namespace kolvane::links::provider
