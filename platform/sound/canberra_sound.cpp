#include "platform/sound/canberra_sound.h"

#include <canberra.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime_error.h"

namespace platform {
namespace {

// Our playback ids: alerts and files apart, so that stop() cancels the file alone.
constexpr std::uint32_t kAlertId = 1;
constexpr std::uint32_t kFileId = 2;

const char* eventName(Alert alert) {
    switch (alert) {
        case Alert::Hand:
            return "dialog-error";
        case Alert::Exclamation:
            return "dialog-warning";
        case Alert::Question:
            return "dialog-question";
        case Alert::Asterisk:
            return "dialog-information";
    }
    return "dialog-information";
}

bool isDeviceProblem(int result) {
    switch (result) {
        case CA_ERROR_NODRIVER:
        case CA_ERROR_NOTAVAILABLE:
        case CA_ERROR_DISABLED:
        case CA_ERROR_DISCONNECTED:
        case CA_ERROR_FORKED:
        case CA_ERROR_STATE:
        case CA_ERROR_SYSTEM:
        case CA_ERROR_IO:
            return true;
        default:
            return false;
    }
}

// A sound card or a sound server to play on. Without one, libcanberra would try (and
// complain on the terminal) at every sound; we stay silent from the start instead.
bool soundDevicePresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* laufzeit = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(laufzeit) / socket, ec)) return true;
    }
    return false;
}

// libcanberra with its codecs and audio back end is loaded when the first sound plays, not
// at every start: most runs play none.
struct Canberra {
    decltype(&ca_context_create) create;
    decltype(&ca_context_destroy) destroy;
    decltype(&ca_context_open) open;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_play) play;
    decltype(&ca_context_cancel) cancel;
    decltype(&ca_context_playing) playing;
    decltype(&ca_strerror) strerror;
};

template <typename F>
bool resolve(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    return f != nullptr;
}

// nullptr when the library is not installed: then there is no sound, as without a device.
const Canberra* canberra() {
    static const Canberra* const loaded = []() -> const Canberra* {
        void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static Canberra c{};
        const bool all = resolve(library, "ca_context_create", c.create) &&
                         resolve(library, "ca_context_destroy", c.destroy) &&
                         resolve(library, "ca_context_open", c.open) &&
                         resolve(library, "ca_context_change_props", c.changeProps) &&
                         resolve(library, "ca_context_play", c.play) &&
                         resolve(library, "ca_context_cancel", c.cancel) &&
                         resolve(library, "ca_context_playing", c.playing) &&
                         resolve(library, "ca_strerror", c.strerror);
        return all ? &c : nullptr;
    }();
    return loaded;
}

}  // namespace

CanberraSound::CanberraSound() = default;

CanberraSound::~CanberraSound() {
    if (context_) canberra()->destroy(context_);
}

// The device is looked for, the library loaded and the back end opened at the first sound.
bool CanberraSound::ready() {
    if (opened_) return deviceAvailable();
    opened_ = true;
    if (!soundDevicePresent()) deviceAvailable_ = false;
    const Canberra* ca = canberra();
    if (ca == nullptr || ca->create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return false;
    }
    ca->changeProps(context_, CA_PROP_APPLICATION_NAME, "Memorato", CA_PROP_APPLICATION_ID,
                    "memorato", nullptr);
    if (ca->open(context_) != CA_SUCCESS) deviceAvailable_ = false;
    return deviceAvailable();
}

void CanberraSound::playAlert(Alert alert) {
    if (!ready()) return;
    const Canberra* ca = canberra();
    int result = ca->play(context_, kAlertId, CA_PROP_EVENT_ID, eventName(alert), nullptr);
    // Not every theme has a question sound; the information sound stands in for it.
    if (result == CA_ERROR_NOTFOUND && alert == Alert::Question)
        result = ca->play(context_, kAlertId, CA_PROP_EVENT_ID, "dialog-information", nullptr);
    // A theme without the sound is silent; only a dead device matters here.
    if (isDeviceProblem(result)) deviceAvailable_ = false;
}

void CanberraSound::playFile(const std::string& path) {
    if (!ready()) return;
    const Canberra* ca = canberra();
    ca->cancel(context_, kFileId);
    check(ca->play(context_, kFileId, CA_PROP_MEDIA_FILENAME, path.c_str(),
                   CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr),
          path);
}

void CanberraSound::stop() {
    if (context_) canberra()->cancel(context_, kFileId);
}

bool CanberraSound::playingFile() const {
    int playing = 0;
    if (!context_ || canberra()->playing(context_, kFileId, &playing) != CA_SUCCESS) return false;
    return playing != 0;
}

void CanberraSound::check(int result, const std::string& path) {
    if (result == CA_SUCCESS || result == CA_ERROR_CANCELED) return;
    // ALSA without a card reports a missing file too; the file we were given is there.
    if (isDeviceProblem(result) ||
        (result == CA_ERROR_NOTFOUND && access(path.c_str(), R_OK) == 0)) {
        deviceAvailable_ = false;
        return;
    }
    const std::string detail = path + ": " + canberra()->strerror(result);
    switch (result) {
        case CA_ERROR_NOTFOUND:
            throw RuntimeError(53, detail);
        case CA_ERROR_ACCESS:
            throw RuntimeError(70, detail);
        case CA_ERROR_OOM:
            throw RuntimeError(7, detail);
        case CA_ERROR_TOOBIG:
        case CA_ERROR_CORRUPT:
        case CA_ERROR_NOTSUPPORTED:
            throw RuntimeError(321, detail);  // invalid file format
        default:
            throw RuntimeError(51, detail);
    }
}

}  // namespace platform
