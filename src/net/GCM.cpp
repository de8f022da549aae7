#include "GCM.h"

#include "platform/Platform.h"
#include "platform/Trace.h"

GCM::GCM(QObject* parent) : QObject(parent) {
    PushExtension& push = Platform::push();
    if (!push.isSupported()) {
        Trace::line(QStringLiteral("PUSH NOTIFICATION IS NOT SUPPORTED"));
        return;
    }
}
