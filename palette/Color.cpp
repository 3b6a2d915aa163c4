/*
 * Gives a colour's brightness as the Euclidean length of its components.
 */
#include "palette/Color.h"

#include <cmath>

int Color::brightness() const {
    double r = red_, g = green_, b = blue_;
    return static_cast<int>(std::sqrt(r * r + g * g + b * b));
}
