// A shared object in the driver's place that lacks the ExtDeviceMode entry.
extern "C" int NotADriver() {
    return 0;
}
