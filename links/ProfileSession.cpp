#include "links/ProfileSession.h"

#include "links/ProfileObjects.h"

namespace kolvane::links {
namespace {

std::string DatabaseProgId() {
  return "SimSciDbs.Database." + std::string(kProfileProviderVersion);
}

}  // namespace

ProfileSession::ProfileSession(Automation& automation)
    : automation_(automation), self_(std::make_shared<ProfileSession*>(this)) {
  std::weak_ptr<ProfileSession*> session = self_;
  automation_.RegisterClass(DatabaseProgId(),
                            [session] { return provider::MakeProIIDatabase(session); });
}

ProfileSession::~ProfileSession() {
  self_.reset();
  automation_.UnregisterClass(DatabaseProgId());
  // Another program's application under the same name stays.
  if (application_ && automation_.IsRunning(kHysysApplication) &&
      automation_.GetRunning(kHysysApplication) == application_) {
    automation_.RevokeRunning(kHysysApplication);
  }
}

std::shared_ptr<const TrayProfileCase> ProfileSession::Open(const std::filesystem::path& file) {
  auto profile = std::make_shared<const TrayProfileCase>(ReadTrayProfile(file));
  ObjectRef application = provider::MakeHysysApplication(profile);
  if (automation_.IsRunning(kHysysApplication)) automation_.RevokeRunning(kHysysApplication);
  automation_.RegisterRunning(std::string(kHysysApplication), application);
  application_ = std::move(application);
  current_ = profile;
  return profile;
}

}  // namespace kolvane::links
