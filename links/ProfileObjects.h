#pragma once
// The objects the tray profile provider answers with: PRO/II's database and HYSYS's application
// over a profile held in memory.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "links/Automation.h"
#include "links/TrayProfile.h"

namespace kolvane::links {
class ProfileSession;
}

namespace kolvane::links::provider {

using Args = std::span<const Variant>;

// An object whose members are functions, found by name without regard to case.
class Members : public AutoObject {
 public:
  using Fn = std::function<Variant(Args)>;
  Members& Method(std::string_view name, Fn fn);
  // A property: a member that takes no arguments.
  Members& Property(std::string_view name, std::function<Variant()> fn);
  Variant Invoke(std::string_view name, Args args) override;

 private:
  std::vector<std::pair<std::string_view, Fn>> members_;
};

// Arguments as the members take them; BadArguments naming the member otherwise.
void ExpectArgs(Args args, std::size_t count, std::string_view member);
std::string TextArg(Args args, std::size_t i, std::string_view member);
long long IntegerArg(Args args, std::size_t i, std::string_view member);
// A 0-based index below `count`; an AutomationError naming the member otherwise.
std::size_t IndexArg(Args args, std::size_t i, std::size_t count, std::string_view member);

// The database class: its OpenDatabase reads a profile through the session, as long as that
// lives (the token is reset when it ends).
ObjectRef MakeProIIDatabase(std::weak_ptr<ProfileSession*> session);
// The running application over one profile.
ObjectRef MakeHysysApplication(std::shared_ptr<const TrayProfileCase> profile);

}  // namespace kolvane::links::provider
