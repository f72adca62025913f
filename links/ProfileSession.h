#pragma once
// The tray profile open in the links during this run, and the provider that lets the simulator
// links read it: "SimSciDbs.Database.<kProfileProviderVersion>" in the class registry (its
// OpenDatabase reads a profile file) and, once a profile is open, a running "HYSYS.Application"
// whose active document is that profile.
#include <filesystem>
#include <memory>

#include "links/Automation.h"
#include "links/TrayProfile.h"

namespace kolvane::links {

inline constexpr std::string_view kProfileProviderVersion = "TPF1";
inline constexpr std::string_view kHysysApplication = "HYSYS.Application";

class ProfileSession {
 public:
  // Registers the database class in `automation`, which must outlive the session.
  explicit ProfileSession(Automation& automation);
  // Unregisters the class and revokes the running application it registered; objects handed
  // out before go on answering from their profile, but a database can open no file any more.
  ~ProfileSession();
  ProfileSession(const ProfileSession&) = delete;
  ProfileSession& operator=(const ProfileSession&) = delete;

  // Reads the file (ProfileError when it cannot be used, and the open profile stays as it
  // was), makes it the open profile and registers the running application over it.
  std::shared_ptr<const TrayProfileCase> Open(const std::filesystem::path& file);
  // The open profile, or nullptr.
  std::shared_ptr<const TrayProfileCase> Current() const { return current_; }

 private:
  Automation& automation_;
  std::shared_ptr<const TrayProfileCase> current_;
  // What the database objects reach the session by; reset when the session ends.
  std::shared_ptr<ProfileSession*> self_;
  ObjectRef application_;  // the running application registered last
};

}  // namespace kolvane::links
