/*
 * Sets the title and schedules the progress widget and, on a first run, a hint. Until the delayed
 * call has run m_widget is null, which activated() allows for.
 */
#include "TrackerView.h"

#include "Message.h"
#include "Norvel.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "views/items/PFCWidget.h"
#include "views/ui/Header.h"

#include <QPointer>

void TrackerView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Трекер питания"));
    Norvel::backCounter = 0;

    QPointer<TrackerView> self(this);
    Platform::scheduler().after(WIDGET_DELAY_MS, [self] {
        // The screen may be destroyed during the delay; the QPointer is then null.
        if (!self) return;
        self->m_widget = new PFCWidget(self);
        emit self->widgetChanged();
        self->m_widget->created();
    });

    if (Shared::FirstRunSO().firstRunTasks) {
        Platform::scheduler().after(HINT_DELAY_MS, [] {
            Message::toast(Message::FirstRunTasks, true);
            // Read again here, so changes made to the record during the delay are kept.
            FirstRunVO f = Shared::FirstRunSO();
            f.firstRunTasks = false;
            Shared::FirstRunSO(f);
        });
    }
}

void TrackerView::activated() {
    if (m_widget) m_widget->refresh();
}
