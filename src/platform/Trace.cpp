/*
 * Sends each trace line to one process-wide sink or, while none is set, to standard error;
 * TraceCapture points that sink at its own list while it lives.
 */
#include "Trace.h"

#include <cstdio>

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}
}  // namespace

void Trace::line(const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
}

void Trace::setSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

TraceCapture::TraceCapture() {
    Trace::setSink([this](const QString& l) { lines << l; });
}
// Goes back to standard error, not to a sink set earlier.
TraceCapture::~TraceCapture() { Trace::setSink(nullptr); }

bool TraceCapture::contains(const QString& part) const {
    for (const QString& l : lines)
        if (l.contains(part)) return true;
    return false;
}
