#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The debug trace: one plain line per event, no levels.
namespace Trace {
void line(const QString& text);
// Tests capture the trace; nullptr restores the default (standard error).
void setSink(std::function<void(const QString&)> sink);
}  // namespace Trace

// Collects trace lines for the lifetime of the object.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    QStringList lines;
    bool contains(const QString& part) const;
};
