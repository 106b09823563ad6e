/* PAGINO, the printer-services library (libpagino.so): the installed printers, the default
 * printer and its port, a change of the default printer, the default printer's capability
 * values, and the reading or change of one device-mode setting through the printer's driver.
 *
 * Every integer is 16 bits wide and signed; every text a NUL-terminated UTF-8 text, the
 * encoding of every other text on Linux, in both directions. WIN.INI stays readable for
 * Windows-1252 readers: a name or value is stored there in Windows-1252 when every character
 * fits, else in UTF-8; a value is read as UTF-8 when it is valid UTF-8 with a multibyte
 * sequence, else as Windows-1252. No function is told the size of a buffer it writes: the
 * caller provides the room that is given below, in bytes; a text cut to a buffer ends before
 * a character, never inside one. The library keeps nothing between calls, reads WIN.INI anew on every call,
 * releases everything it takes before it returns, shows nothing and logs nothing. Failures
 * are reported by result codes alone (996 to 999).
 *
 * WIN.INI is the file of that name in the Windows folder: $WINDIR, else
 * ${XDG_CONFIG_HOME:-~/.config}/ranova/windows. Its entries:
 *
 *   [windows]
 *   device=<device>,<driver>,<port>        the default printer
 *   [devices]
 *   <device>=<driver>,<port>[,<port>...]   one key per installed printer
 *
 * A value is cut into fields at commas; a run of commas counts as one separator, commas at
 * the start are skipped, blanks are kept ("HPPCL, LPT1:" has the port " LPT1:"). Of the
 * default-printer entry the first three fields count; it is read into 255 bytes by GETPRTR
 * and DEFPRTR and into 64 bytes by GETPORT, PRTRCAP and PAGINO, a longer entry cut to that
 * (at most size - 1 bytes of UTF-8). An entry with fewer than three fields, or none at all, means that
 * there is no default printer.
 *
 * A printer description is "<device> on <port>".
 *
 * Messages. DEFPRTR and PAGINO tell every application about a change the way PostMessage to
 * all top-level windows did: a D-Bus signal on the session bus per message,
 *     path      /org/ranova/Broadcast
 *     interface org.ranova.Broadcast
 *     member    Message
 *     arguments uint16 message, uint16 wParam, string lParam (the text in UTF-8),
 *               array of bytes lParam (the same text in its Windows-1252 bytes, or in
 *               UTF-8 where Windows-1252 cannot hold it; no NUL)
 * with the messages WM_DEVMODECHANGE (0x001B) and then WM_WININICHANGE (0x001A), wParam 0.
 * Subscribe with the match rule "type='signal',interface='org.ranova.Broadcast'". The
 * session bus is the one DBUS_SESSION_BUS_ADDRESS names, else the socket $XDG_RUNTIME_DIR/bus,
 * looked up on every call; the call returns once the bus has routed both signals. Without a
 * session bus nothing is sent and the call succeeds all the same. The library never starts
 * a bus of its own.
 *
 * A null pointer where a buffer is expected: nothing is written there; GETPRTR, GETPORT and
 * PRTRS return 0, DEFPRTR without a description returns 999, PRTRCAP returns 996. */
#ifndef PAGINO_H
#define PAGINO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PAGINO_BROADCAST_PATH "/org/ranova/Broadcast"
#define PAGINO_BROADCAST_INTERFACE "org.ranova.Broadcast"
#define PAGINO_BROADCAST_MEMBER "Message"
#define PAGINO_WM_WININICHANGE 0x001A
#define PAGINO_WM_DEVMODECHANGE 0x001B

/* Room the caller provides, in bytes, including the closing NUL. */
#define PAGINO_PRINTER_BUFFER 256 /* GETPRTR, DEFPRTR */
#define PAGINO_PORT_BUFFER 64     /* GETPORT */
#define PAGINO_LIST_BUFFER 32768  /* PRTRS: enough for any WIN.INI */
#define PAGINO_CAPS_COUNT 28      /* PRTRCAP: elements */

/* Ordinal 1. Kept for applications that call it at unload; does nothing, returns 1. */
int16_t WEP(int16_t exitType);

/* Ordinal 2. Fills caps[0..27] with the default printer's capability values, as its driver
 * reports them, for the indices 0, 2, ... 44 (DRIVERVERSION to ASPECTXY), 88, 90
 * (LOGPIXELSX, LOGPIXELSY) and 104, 106, 108 (SIZEPALETTE, NUMRESERVED, COLORRES), in that
 * order, and returns 0. Returns 996 and leaves the array untouched when no information
 * context can be had: no default printer, a driver that cannot be loaded (see PAGINO for
 * where drivers lie), a driver without the "DeviceInfo" entry or one that refuses the
 * device, or no memory. */
int16_t PRTRCAP(int16_t* caps);

/* Ordinal 3. Writes the default printer's port (at most 59 characters) into port and
 * returns 0; an empty text when there is no default printer. */
int16_t GETPORT(char* port);

/* Ordinal 4. Makes the printer of `description` ("<device> on <port>", split at the first
 * " on ") the default printer: builds the entry "<device>,<driver>,<port>" from the driver
 * that [devices] lists for the device, writes it to [windows] device, sends the two
 * messages (lParam: the previous default printer's device name, then "windows") and
 * returns 0. The port is taken as given; it need not be one of the printer's ports.
 * Before anything else, on every call, the previous default printer's description is
 * written into `previous` (an empty text when there was none).
 * 999: description is null, holds no " on ", or is longer than 255 characters; its device
 *      part is longer than 127 characters or holds a comma (the entry could not hold it);
 *      its port part is empty or longer than 63 characters; either part holds a control
 *      character (a line break would add lines to WIN.INI);
 * 998: the device part is empty, or [devices] has no value or no driver for it (the
 *      printer is not installed), or the new entry would be longer than 255 characters;
 * 997: WIN.INI could not be written (the old file stays as it was; nothing is sent).
 * On every failure WIN.INI is unchanged and no message is sent. */
int16_t DEFPRTR(const char* description, char* previous);

/* Ordinal 5. Writes the default printer's description into description and returns 0; an
 * empty text when there is no default printer. */
int16_t GETPRTR(char* description);

/* Ordinal 6. Writes the printer list text into list and returns its length: the
 * descriptions of every printer of [devices] whose value does not contain "None" (exact
 * letter case), one per port, in the order of the keys and then of the ports, joined by
 * ";". The key names are read into 1024 bytes (all names with their NULs), each value into
 * 1024 bytes. The list is kept to at most 32767 characters, so that its length fits the
 * result: a description that would go beyond ends the list there. No printer: an empty
 * text and 0. */
int16_t PRTRS(char* list);

/* Ordinal 7. Reads or changes one device-mode setting of the default printer through its
 * driver, <system folder>/<driver>.DRV (system folder: "SYSTEM" inside the Windows folder;
 * the file name matched without letter case; see pagino_driver.h for the driver's
 * entries).
 *   window:   passed to the driver as the parent window;
 *   selector: the field by its flag: 0x0001 orientation, 0x0002 paper size, 0x0004 paper
 *             length, 0x0008 paper width, 0x0010 scale, 0x0100 copies, 0x0200 default
 *             source, 0x0400 print quality, 0x0800 colour, 0x1000 duplex, 0x2000 y
 *             resolution, 0x4000 TrueType option;
 *   value:    the new value;
 *   mode:     0 reads, 1 stores the new value as the printer's default setting.
 * Returns the field's value before the call, or, checked in this order:
 * 999: no default printer, a driver name that holds "/", "\" or "..", a path that does not
 *      fit its buffer (system folder 127 characters, driver path 255), a driver that
 *      cannot be loaded or lacks "ExtDeviceMode", a driver that reports a record size
 *      below 68 or above 65603 bytes, or no memory; nothing changes;
 * 997: the selector is not one of the twelve; nothing changes;
 * 998: the mode is neither 0 nor 1; nothing changes;
 * 996: the driver does not support the field (paper length and width count as supported
 *      when the paper size is); in mode 1 the driver still stores its settings again and
 *      both messages are sent.
 * Paper length and width are set with dmFields 0x000E and paper size 256 (user-defined).
 * Mode 1 sends the two messages with lParam the default printer's device name and then
 * flushes WIN.INI. A previous value of 996 to 999 cannot be told from the code. */
int16_t PAGINO(int16_t window, int16_t selector, int16_t value, int16_t mode);

#ifdef __cplusplus
}
#endif

#endif
