/*
 * Writes each analytics event to the trace and then, as a tab-separated row with a UTC time, to
 * the end of a log file opened anew each time.
 */
#include "Tracker.h"

#include "Trace.h"
#include "Platform.h"

#include <QDateTime>
#include <QFile>

DesktopTracker::DesktopTracker(QString trackingId, bool /*visualDebug*/) : m_id(std::move(trackingId)) {}

QString DesktopTracker::logPath() const { return Platform::dataDir() + QStringLiteral("/events.log"); }

void DesktopTracker::trackEvent(const QString& category, const QString& action) {
    Trace::line(QStringLiteral("analytics ") + category + QStringLiteral(" ") + action);
    QFile f(logPath());
    // The trace line is already out when this throws.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error(f.errorString().toStdString());
    const QString row = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\t') + category +
                        QLatin1Char('\t') + action + QLatin1Char('\n');
    f.write(row.toUtf8());
}
