/*
 * Draws a ring in steps from a small part of its value up to the whole. The constructor puts the
 * state in a shared Run and schedules the first frame; that frame starts a repeating timer for the
 * rest, and the closures keep the Run alive after the constructor returns.
 */
#include "PFCChartAnimation.h"

#include "platform/Platform.h"
#include "utils/NorvelChart.h"
#include "utils/Shared.h"
#include "utils/Drawing.h"

#include <QPointer>
#include <memory>

namespace {
struct Run {
    QPointer<Drawing> ring;
    quint32 color;
    double maxValue;
    double value;
    bool update;
    int frame = 0;
    Scheduler::Id timer = 0;

    // Only the first frame may set the ring up; the others draw as refreshes.
    bool draw() {
        if (!ring) return false;
        ++frame;
        // The product is a double, so no step is lost to integer division: for a value of 60,
        // frame 3 passes 15 and frame 12 passes 60.
        NorvelChart::PieChart(Shared::cutToInt(value * frame / PFCChartAnimation::MAX_SIZE),
                              Shared::cutToInt(maxValue), ring.data(), color, frame == 1 ? update : true);
        return frame < PFCChartAnimation::MAX_SIZE;
    }
};
} // namespace

PFCChartAnimation::PFCChartAnimation(Drawing* ring, quint32 color, double maxValue, double value, bool update,
                                     int delay) {
    auto run = std::make_shared<Run>(Run{ring, color, maxValue, value, update});
    Platform::scheduler().after(delay, [run] {
        if (!run->draw()) return;
        run->timer = Platform::scheduler().every(DURATION, [run] {
            if (!run->draw()) Platform::scheduler().cancel(run->timer);
        });
    });
}
