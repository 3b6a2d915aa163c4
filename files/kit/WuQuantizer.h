#pragma once

#include "files/kit/KitImage.h"

// Reduces a true-colour picture to a mapped one of at most 256 colours with Wu's colour
// quantiser: a 33 x 33 x 33 histogram over the top 5 bits of each component, its cumulative
// moments, then repeated splits of the box of largest variance at the cut that reduces the
// variance most, one colour per box (the mean of its pixels). A picture of no more colours than
// asked for keeps its colours exactly.
class WuQuantizer {
public:
    // in: depth 24, three planes. out: depth 8 with at most `colours` (1 to 256) entries.
    static KitStatus quantize(const KitImage& in, KitImage& out, int colours = 256);
};
