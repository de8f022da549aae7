#pragma once
#include <QtGlobal>

class Drawing;

// Grows one ring to its value in MAX_SIZE frames, DURATION ms apart, after a delay. Started and
// forgotten: it runs by itself and stops when its ring is gone.
class PFCChartAnimation {
public:
    static constexpr int DURATION = 50;
    static constexpr int MAX_SIZE = 12;

    PFCChartAnimation(Drawing* ring, quint32 color, double maxValue, double value, bool update = false,
                      int delay = 10);
};
