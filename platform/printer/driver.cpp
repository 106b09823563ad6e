/*
 * Resolves a driver name to a file, loads that file and keeps the capability words it reports.
 * CreateIC drives the whole path: findDriver picks the file, LoadLibrary opens it, and its
 * "DeviceInfo" entry fills the context's array. GetDeviceCaps then reads that array without
 * calling the driver again. The context owns the library handle, so each context CreateIC returns
 * has to go back through DeleteDC.
 */
#include "platform/printer/driver.h"

#include <dlfcn.h>

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <new>

#include "platform/folders.h"

namespace platform {

namespace {

// The buffers of the system-folder query and of the driver's path, as in the library.
constexpr std::size_t kSystemDirectoryBuffer = 128;
constexpr std::size_t kDriverPathBuffer = 256;

// Refuses ".." anywhere in the name, so "A..B" fails as well as "..".
bool acceptableDriverName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return false;
    return std::strstr(name, "..") == nullptr;
}

}  // namespace

int GetSystemDirectory(char* buffer, int size) {
    const std::string folder = systemFolder();
    // Tested before the buffer is touched, so a caller may pass size 0 just to learn the size
    // needed.
    if (size <= 0) return static_cast<int>(folder.size()) + 1;
    // The terminator needs a byte too: a folder of 6 characters fails with size 6 (returns 7) and
    // fits with size 7 (returns 6).
    if (folder.size() >= static_cast<std::size_t>(size)) {
        buffer[0] = '\0';
        return static_cast<int>(folder.size()) + 1;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<int>(folder.size());
}

std::optional<std::string> driverFile(const std::string& folder, const char* driverName,
                                      std::size_t limit) {
    if (!acceptableDriverName(driverName)) return std::nullopt;
    const std::string fileName = std::string(driverName) + ".DRV";
    // The 1 is the slash, and >= leaves room for the terminator: a limit of 256 admits paths of up
    // to 255 characters.
    if (folder.size() + 1 + fileName.size() >= limit) return std::nullopt;
    std::optional<std::string> path = findNoCase(folder, fileName);
    if (!path || path->size() >= limit) return std::nullopt;
    return path;
}

std::string shippedDriverFolder() {
    // Looks up the module by the address of this very function, so the result follows the library
    // wherever it is installed.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&shippedDriverFolder), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    std::error_code ec;
    const std::filesystem::path module = std::filesystem::absolute(info.dli_fname, ec);
    if (ec) return {};
    return (module.parent_path() / "pagino").string();
}

std::optional<std::string> shippedDriver(const char* driverName, std::size_t limit) {
    if (driverName == nullptr || strcasecmp(driverName, kCupsDriver) != 0) return std::nullopt;
    const std::string folder = shippedDriverFolder();
    if (folder.empty()) return std::nullopt;
    return driverFile(folder, driverName, limit);
}

std::optional<std::string> findDriver(const char* driverName, std::size_t systemLimit,
                                      std::size_t pathLimit) {
    std::string system(systemLimit, '\0');
    const int length = GetSystemDirectory(system.data(), static_cast<int>(systemLimit));
    // A folder that did not fit gives a length above systemLimit, and an empty one gives 0; both
    // go straight to the shipped driver.
    if (length > 0 && length < static_cast<int>(systemLimit)) {
        // Cuts off the zero padding, which would otherwise become part of the path.
        system.resize(static_cast<std::size_t>(length));
        if (auto path = driverFile(system, driverName, pathLimit)) return path;
    }
    return shippedDriver(driverName, pathLimit);
}

void* LoadLibrary(const char* path) {
    // A name without a slash would make dlopen search the library path.
    if (path == nullptr || std::strchr(path, '/') == nullptr) return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(void* library, const char* name) {
    return library == nullptr ? nullptr : dlsym(library, name);
}

void FreeLibrary(void* library) {
    if (library != nullptr) dlclose(library);
}

// The array starts zeroed, so a word the driver leaves unset reads as 0.
struct InformationContext {
    void* library = nullptr;
    int16_t info[PAGINO_DEVICE_INFO_WORDS] = {};
};

InformationContext* CreateIC(const char* driverName, const char* deviceName, const char* port,
                             const DEVMODE* init) {
    const std::optional<std::string> path =
        findDriver(driverName, kSystemDirectoryBuffer, kDriverPathBuffer);
    if (!path) return nullptr;

    auto* context = new (std::nothrow) InformationContext;
    if (context == nullptr) return nullptr;
    context->library = LoadLibrary(path->c_str());
    auto deviceInfo =
        reinterpret_cast<PaginoDeviceInfo>(GetProcAddress(context->library, "DeviceInfo"));
    // Also catches a failed load, since GetProcAddress passes a null library on as a null entry.
    if (deviceInfo == nullptr ||
        deviceInfo(deviceName, port, init, context->info, PAGINO_DEVICE_INFO_WORDS) < 0) {
        DeleteDC(context);
        return nullptr;
    }
    return context;
}

int16_t GetDeviceCaps(const InformationContext* context, int index) {
    // The index is a byte offset into 16-bit words: 8 reads info[4], while an odd index falls
    // inside a word and gives 0.
    if (context == nullptr || index < 0 || index % 2 != 0 || index / 2 >= PAGINO_DEVICE_INFO_WORDS)
        return 0;
    return context->info[index / 2];
}

bool DeleteDC(InformationContext* context) {
    if (context == nullptr) return false;
    FreeLibrary(context->library);
    delete context;
    return true;
}

}  // namespace platform
