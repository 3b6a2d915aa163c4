#include "gui/PenTable.h"

const PenTable::Rgb PenTable::kDefaultColours[kGuiPens] = {
    {170, 170, 170}, // 0 window background, outer light frame edge
    {0, 0, 0},       // 1 outer dark frame edge, text
    {238, 238, 238}, // 2 inner light frame edge, active title text
    {119, 119, 119}, // 3 inner dark frame edge, inactive title bar
    {71, 127, 166},  // 4
    {51, 97, 146},   // 5 active title bar, text cursor, selection
    {31, 77, 126},   // 6
    {255, 235, 235}, // 7 pointer highlight
    {255, 100, 50},  // 8 pointer body
    {255, 90, 40},   // 9 pointer body
    {0, 0, 0},       // 10 pointer outline
    {0, 0, 0},       // 11 button outline
    {255, 255, 255}, // 12 button light edge
    {186, 186, 186}, // 13 button fill
    {128, 128, 128}, // 14 button dark edge
    {0, 0, 0},       // 15 button label
    {0, 0, 0},       // 16 selected button outline
    {128, 128, 128}, // 17 selected button light edge
    {186, 186, 186}, // 18 selected button fill
    {186, 186, 186}, // 19 selected button dark edge
    {0, 0, 0},       // 20 selected button label
};

void PenTable::reset() {
    for (int i = 0; i < 256; ++i) pens_[i] = static_cast<uint8_t>(i);
}
