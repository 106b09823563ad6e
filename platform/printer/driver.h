// Printer drivers: shared objects <system folder>/<DRIVER>.DRV, loaded for the length of one
// call, and the information context that answers a driver's capability values. Names and
// argument orders follow the Windows functions they replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/printer/pagino_driver.h"

namespace platform {

// The driver of the CUPS queues. It is shipped with the library, in the folder "pagino"
// beside it, and found there when the system folder holds no driver of that name.
inline constexpr const char* kCupsDriver = "PAGICUPS";

// Copies the system folder into buffer and returns its length; when it does not fit,
// returns the size it needs (length + 1) and leaves the buffer empty.
int GetSystemDirectory(char* buffer, int size);

// The path of the driver file `driverName`.DRV in `folder`, its name matched without letter
// case, or std::nullopt when there is no such file or the name cannot be a driver of that
// folder (empty, holding "/", "\" or "..") or the path would need `limit` bytes or more. The
// name comes from WIN.INI, which is outside input: it must never reach another folder.
std::optional<std::string> driverFile(const std::string& folder, const char* driverName,
                                      std::size_t limit);

// The drivers shipped with the library: "pagino" in the folder of the module holding this
// code (libpagino.so, in the build tree as in an installed package).
std::string shippedDriverFolder();
// The shipped driver file for `driverName` when it is kCupsDriver (letter case aside), within
// `limit` bytes; std::nullopt for every other name, so that WIN.INI's drivers come from the
// system folder alone.
std::optional<std::string> shippedDriver(const char* driverName, std::size_t limit);
// The driver file as PAGINO and CreateIC load it: the system folder first, then the shipped
// driver.
std::optional<std::string> findDriver(const char* driverName, std::size_t systemLimit,
                                      std::size_t pathLimit);

// dlopen with every symbol resolved at once and kept local; nullptr on failure.
void* LoadLibrary(const char* path);
void* GetProcAddress(void* library, const char* name);
void FreeLibrary(void* library);

// An information context: the capability values one driver gave for one device.
struct InformationContext;

// Loads the driver `driverName` from the system folder and asks it for the device's values
// under `init` (null: the current settings). nullptr when the driver cannot be loaded, has
// no "DeviceInfo" entry, refuses the device, or memory runs out.
InformationContext* CreateIC(const char* driverName, const char* deviceName, const char* port,
                             const DEVMODE* init);
// The value for an even index up to 108; 0 for any other index.
int16_t GetDeviceCaps(const InformationContext* context, int index);
// Releases the context and its driver.
bool DeleteDC(InformationContext* context);

}  // namespace platform
