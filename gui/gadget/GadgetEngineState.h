#pragma once

// State the gadget engine keeps between steps for whichever window is active.
struct GadgetEngineState {
    int grabX = 0, grabY = 0;  // the pointer's offset within a grabbed knob
    bool caretRequest = false; // the next entry drawn takes its cursor from the pointer
    int repeatCountdown = 0;
    int repeatDelay = 8;    // ticks before the first repeat
    int repeatInterval = 0; // ticks between repeats
};

GadgetEngineState& gadgetEngineState();
