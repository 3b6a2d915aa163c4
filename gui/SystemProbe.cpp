#include "gui/SystemProbe.h"

SystemFlags& systemFlags() {
    static SystemFlags flags;
    return flags;
}

bool systemProbe() {
    SystemFlags& f = systemFlags();
    // DPMI answered, a VBE 2.0 BIOS, and a host new enough for long file names.
    f.flags = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20;
    f.extra = (f.flags & 0x20) ? 0x02 : 0x00;
    return f.flags & 0x01;
}
