// Operations whose failures go to the error report are written as a list of steps; this
// runner applies the user's choice: abort leaves, retry runs the failed step again, ignore
// goes on with the next step. Operations that skip failing steps use the skipping policy.
// No operation hand-rolls this loop.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/runtime_error.h"

namespace common {

using Schritt = std::function<void()>;

// Receives the error and the position (1-based) of the failing step; returns
// 3 (abort), 4 (retry) or 5 (ignore). Any other answer counts as abort.
using Bericht = std::function<int(const platform::RuntimeError& fehler, int pos)>;

enum class Ablauf { Fertig, Abgebrochen };

Ablauf SchritteAusfuehren(const std::vector<Schritt>& schritte, const Bericht& bericht);

// Every failing step is left out silently and the next one runs.
void SchritteUeberspringen(const std::vector<Schritt>& schritte);

// The error a step raised, as the program's run-time error: file-system errors carry their
// errno mapping, lack of memory is 7, anything else unexpected 51.
platform::RuntimeError AlsLaufzeitfehler(const std::exception& e);

}  // namespace common
