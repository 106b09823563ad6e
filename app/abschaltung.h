// The end of the session reaches the training window as "Windows is shutting down": the
// session manager's commit-data request, and SIGTERM.
#pragma once

#include <functional>

namespace app {

// Calls `herunterfahren` on the user-interface thread when either arrives.
void AbschaltungEinrichten(std::function<void()> herunterfahren);

}  // namespace app
