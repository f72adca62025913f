#pragma once
// Everything the simulator links keep for the program's run: the automation layer with the tray
// profile provider registered, the open profile, and the state of both links.
#include "links/Automation.h"
#include "links/HysysLink.h"
#include "links/ProIILink.h"
#include "links/ProfileSession.h"

namespace kolvane::links {

struct SimulatorLinks {
  SimulatorLinks() : session(automation) { proii.ProIIVersion = FindProIIVersion(automation); }

  // Declared in this order so that the links release their objects before the provider goes.
  Automation automation;
  ProfileSession session;
  ProIILink proii;
  HysysLink hysys;
};

}  // namespace kolvane::links
