/*
 * Writes a rising number into a label on a repeating timer. The start text is set in the
 * constructor, and a shared Run, held by the timer closures, carries the target and tick count.
 */
#include "TextAnimation.h"

#include "platform/Platform.h"
#include "utils/Shared.h"

#include <QPointer>
#include <memory>

namespace {
QString shown(int v, const QString& unit) {
    return QString::number(v) + QLatin1Char(' ') + unit;
}
} // namespace

TextAnimation::TextAnimation(double value, TextLabel* label, const QString& unit, int delay) {
    if (!label) return;
    label->setText(shown(0, unit));
    struct Run {
        QPointer<TextLabel> label;
        double value;
        QString unit;
        int tick = 0;
        Scheduler::Id timer = 0;
    };
    auto run = std::make_shared<Run>(Run{label, value, unit});
    Platform::scheduler().after(delay, [run] {
        run->timer = Platform::scheduler().every(DURATION, [run] {
            // Counting before writing makes the last tick land on the full value: for 80, tick 4
            // gives 20 and tick 16 gives 80.
            ++run->tick;
            if (run->label)
                run->label->setText(shown(Shared::cutToInt(run->value * run->tick / MAX_SIZE), run->unit));
            if (!run->label || run->tick >= MAX_SIZE) Platform::scheduler().cancel(run->timer);
        });
    });
}
