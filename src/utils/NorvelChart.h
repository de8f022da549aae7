#pragma once
#include <QtGlobal>

class Surface;

// Chart drawing on a surface.
class NorvelChart {
public:
    static constexpr double CENTER_X = 60;
    static constexpr double CENTER_Y = 61;
    static constexpr double RADIUS = 58;
    static constexpr double LINE_WIDTH = 3;
    static constexpr int SEGMENTS = 128;
    static constexpr double TURN = -90;
    static constexpr double DROP = 121;

    // One ring arc of value out of max, from 12 o'clock clockwise. The first drawing of a ring
    // (redraw false) turns its surface so that angle 0 points up; later drawings leave it placed.
    static void PieChart(int value, int max, Surface* surface, quint32 color, bool update = true);
};
