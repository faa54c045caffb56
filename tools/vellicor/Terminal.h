// The in-process user interface on a terminal: reports printed on stderr, questions asked there
// when stdin is a terminal, and a progress bar on stderr when it is a terminal.
#pragma once

#include <memory>

#include "platform/sim/SimUi.h"

namespace vellicor::tool {

// Makes `ui` talk to the terminal.
void UseTerminal(platform::sim::SimUi& ui);

}  // namespace vellicor::tool
