#pragma once

#include <cstdint>

// What the start-up probe found.
struct SystemFlags {
    uint8_t flags = 0; // bit 0 DPMI, 1 VBE BIOS, 2 VBE 2.0, 3 Windows, 4 >= 256, 5 >= 1024
    uint8_t extra = 0; // bit 1: long file names (a copy of bit 5)
};

SystemFlags& systemFlags();

// Probes the machine once at start-up. On this platform there is always a
// VBE 2.0 display and long file names; it never fails. Returns bit 0.
bool systemProbe();
