#include "gui/SystemProbe.h"

SystemFlags& systemFlags() {
    static SystemFlags flags;
    return flags;
}

bool systemProbe() {
    SystemFlags& f = systemFlags();
    // Everything the flags ask about is there: the display always has a linear
    // frame buffer and the file system long names.
    f.flags = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20;
    f.extra = (f.flags & 0x20) ? 0x02 : 0x00;
    return f.flags & 0x01;
}
