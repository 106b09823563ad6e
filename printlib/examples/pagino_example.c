/* Lists the printers (WIN.INI's and the CUPS queues), makes the printer named on the command
 * line the default printer, shows its capability values and turns its orientation to
 * landscape (for a CUPS queue the user's option orientation-requested=4, as `lpoptions -p`
 * then shows).
 *
 *   pagino_example ["<device> on <port>"]
 *
 * Exits with 1 when a call reports a failure. */
#include <stdio.h>
#include <stdlib.h>

#include "printlib/pagino.h"

#define ORIENTATION 0x0001
#define LANDSCAPE 2

int main(int argc, char** argv) {
    char* list = malloc(PAGINO_LIST_BUFFER);
    char printer[PAGINO_PRINTER_BUFFER];
    char port[PAGINO_PORT_BUFFER];
    int16_t caps[PAGINO_CAPS_COUNT];
    int16_t result;
    int i;

    if (list == NULL) return 1;
    result = PRTRS(list);
    printf("printers (%d): %s\n", result, list);
    free(list);

    if (argc > 1) {
        result = DEFPRTR(argv[1], printer);
        printf("previous default: %s\n", printer);
        if (result != 0) {
            printf("DEFPRTR failed: %d\n", result);
            return 1;
        }
    }
    GETPRTR(printer);
    GETPORT(port);
    printf("default: %s\nport: %s\n", printer, port);

    result = PRTRCAP(caps);
    if (result != 0) {
        printf("PRTRCAP failed: %d\n", result);
        return 1;
    }
    printf("capabilities:");
    for (i = 0; i < PAGINO_CAPS_COUNT; ++i) printf(" %d", caps[i]);
    printf("\n");

    result = PAGINO(0, ORIENTATION, LANDSCAPE, 1);
    if (result >= 996) {
        printf("PAGINO failed: %d\n", result);
        return 1;
    }
    printf("orientation: %d -> %d\n", result, PAGINO(0, ORIENTATION, 0, 0));
    return 0;
}
