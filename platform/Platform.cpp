/*
 * Holds one process-wide Services value; Install swaps it and hands back the old one.
 */
#include "platform/Platform.h"

namespace vellicor::platform {

namespace {
Services g_services;
}

const Services& Current() { return g_services; }

Services Install(const Services& services) {
  Services previous = g_services;
  g_services = services;
  return previous;
}

}  // namespace vellicor::platform
