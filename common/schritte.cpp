/*
 * Runs steps in order and turns a std::exception thrown by one into a run-time error value. One
 * runner lets a callback decide how to go on after a failure, the other drops the error and
 * continues. Both catch through the same helper.
 */
#include "common/schritte.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace common {
namespace {

constexpr int kAbbruch = 3;
constexpr int kWiederholen = 4;
constexpr int kIgnorieren = 5;

// Runs one step; returns the error it raised, if any.
std::optional<platform::RuntimeError> Versuche(const Schritt& schritt) {
    try {
        schritt();
        return std::nullopt;
    } catch (const platform::RuntimeError& e) {
        return e;
    } catch (const std::exception& e) {
        return AlsLaufzeitfehler(e);
    }
}

}  // namespace

platform::RuntimeError AlsLaufzeitfehler(const std::exception& e) {
    // The order counts: an error that already has its number is copied unchanged, before the
    // general cases could renumber it.
    if (auto* re = dynamic_cast<const platform::RuntimeError*>(&e)) return *re;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return platform::RuntimeError(7, e.what());
    // std::filesystem's exceptions derive from system_error, so file failures get their number
    // here.
    if (auto* se = dynamic_cast<const std::system_error*>(&e))
        return platform::RuntimeError(platform::errorNumberFromErrno(se->code().value()), e.what());
    return platform::RuntimeError(51, e.what());
}

Ablauf SchritteAusfuehren(const std::vector<Schritt>& schritte, const Bericht& bericht) {
    for (std::size_t i = 0; i < schritte.size();) {
        const auto fehler = Versuche(schritte[i]);
        if (!fehler) {
            ++i;
            continue;
        }
        switch (bericht(*fehler, static_cast<int>(i + 1))) {
            case kWiederholen:
                // This leaves only the switch; i is unchanged, so the same step runs again, as
                // often as the callback asks.
                break;
            case kIgnorieren:
                ++i;
                break;
            case kAbbruch:
            default:
                return Ablauf::Abgebrochen;
        }
    }
    return Ablauf::Fertig;
}

void SchritteUeberspringen(const std::vector<Schritt>& schritte) {
    for (const auto& schritt : schritte) (void)Versuche(schritt);
}

}  // namespace common
