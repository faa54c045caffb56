/*
 * Starts the COM module when the library loads and stops it at unload.
 */
#include "addin/VellicorApp.h"

#include "addin/com/ComModule.h"

namespace vellicor {

bool CVellicorApp::InitInstance() {
  ComModule::Instance().Init();
  return true;
}

void CVellicorApp::ExitInstance() { ComModule::Instance().Term(); }

}  // namespace vellicor
