/* The printer-driver interface of PAGINO: the device-mode record and the entries a driver
 * exports. A driver is a shared object named <DRIVER>.DRV in the system folder ("SYSTEM"
 * inside the Windows folder); the library loads it with dlopen for the length of one call.
 *
 * Plain C, so that drivers can be written in C or C++. */
#ifndef PAGINO_DRIVER_H
#define PAGINO_DRIVER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The device-mode record in its Windows 3.1 layout (68 bytes, no padding), followed in
 * memory by dmDriverExtra bytes that belong to the driver. Texts are UTF-8. */
typedef struct DEVMODE {
    char dmDeviceName[32]; /* NUL-terminated, cut to 31 bytes before a character */
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize; /* size of this public part: 68 */
    uint16_t dmDriverExtra;
    uint32_t dmFields; /* DM_* flags: which of the fields below are supported or set */
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength; /* tenths of a millimetre */
    int16_t dmPaperWidth;  /* tenths of a millimetre */
    int16_t dmScale;       /* percent */
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
} DEVMODE;

#define PAGINO_DEVMODE_SPEC_VERSION 0x030A

/* Flags of dmFields. */
#define DM_ORIENTATION 0x0001u
#define DM_PAPERSIZE 0x0002u
#define DM_PAPERLENGTH 0x0004u
#define DM_PAPERWIDTH 0x0008u
#define DM_SCALE 0x0010u
#define DM_COPIES 0x0100u
#define DM_DEFAULTSOURCE 0x0200u
#define DM_PRINTQUALITY 0x0400u
#define DM_COLOR 0x0800u
#define DM_DUPLEX 0x1000u
#define DM_YRESOLUTION 0x2000u
#define DM_TTOPTION 0x4000u

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_USER 256

/* Modes of ExtDeviceMode; they combine as flags. */
#define DM_OUT_DEFAULT 1 /* store the result as the device's default settings */
#define DM_OUT_BUFFER 2  /* copy the resulting settings into the output record */
#define DM_IN_PROMPT 4   /* ask the user (PAGINO never asks for it) */
#define DM_IN_BUFFER 8   /* merge the fields of the input record that dmFields marks */

/* Entry "ExtDeviceMode". window: the caller's window handle, for a dialog's parent;
 * driver: the handle the loader got for the driver; output and input: records of the size
 * that mode 0 reports (null where the mode does not use them); deviceName and port: the
 * device; profile: the INI file to use, null for WIN.INI.
 * Mode 0 returns the full size of the record in bytes (public part and private bytes);
 * every other mode returns 1 on success and a negative number on failure. */
typedef int32_t (*PaginoExtDeviceMode)(int16_t window, void* driver, DEVMODE* output,
                                       const char* deviceName, const char* port,
                                       const DEVMODE* input, const char* profile, int16_t mode);

/* Entry "DeviceInfo", behind CreateIC and GetDeviceCaps: fills info[i] with the device's
 * capability value for index 2 * i, for i < count (indices without a value get 0), under
 * the settings `init` or, when init is null, the device's current settings. Returns 0 on
 * success and a negative number when the device cannot be opened. */
typedef int32_t (*PaginoDeviceInfo)(const char* deviceName, const char* port, const DEVMODE* init,
                                    int16_t* info, int32_t count);

/* Capability indices that the driver answers (each value 16 bits). */
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

/* Number of info words the library asks for: indices 0 to 108. */
#define PAGINO_DEVICE_INFO_WORDS 55

#ifdef __cplusplus
}
#endif

#endif
