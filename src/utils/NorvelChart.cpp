/*
 * Draws a value's share of a maximum as an arc of short straight lines, clearing the surface
 * first.
 */
#include "NorvelChart.h"

#include "utils/Shared.h"
#include "utils/Surface.h"

#include <cmath>
#include <numbers>

void NorvelChart::PieChart(int value, int max, Surface* s, quint32 color, bool update) {
    if (!s) return;
    if (value > max) value = max;
    // A maximum of 0 gives no angle (the quotient is not finite).
    const int angle = Shared::cutToInt(double(value) * 360 / max);
    // Both moves are relative to where the surface stands, so passing false twice would turn and
    // lower it twice.
    if (!update) {
        s->setRotation(s->rotation() + TURN);
        s->setPosition(s->x(), s->y() + DROP);
    }
    s->clear();
    s->lineStyle(LINE_WIDTH, color);
    s->moveTo(CENTER_X + RADIUS, CENTER_Y);
    for (int i = 1; i <= SEGMENTS; ++i) {
        // For 50 of 200 the angle is 90, so step 64 of 128 lies at 45 degrees.
        const double rad = double(angle) * i / SEGMENTS * std::numbers::pi / 180;
        s->lineTo(CENTER_X + RADIUS * std::cos(rad), CENTER_Y + RADIUS * std::sin(rad));
    }
}
