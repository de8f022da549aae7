#include "GCM.h"

#include "Settings.h"
#include "net/FormPost.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/LoadXml.h"

#include <QPointer>
#include <QUrlQuery>

GCM::GCM(QObject* parent) : QObject(parent) {
    PushExtension& push = Platform::push();
    if (!push.isSupported()) {
        Trace::line(QStringLiteral("PUSH NOTIFICATION IS NOT SUPPORTED"));
        return;
    }
    // The handlers go on first: an extension may grant the token while registering.
    QPointer<GCM> self(this);
    push.onToken = [self](const QString& token) {
        if (self) self->tokenHandler(token);
    };
    push.onOpened = [](const QString&) {
        Trace::line(QStringLiteral("Application comming from push message"));
    };
    push.onStarted = [](const QString&) {
        Trace::line(QStringLiteral("Application started from push message"));
    };
    push.onBackgroundMessage = [](const QString&) {
        Trace::line(QStringLiteral("Notification received in background"));
    };
    push.onForegroundMessage = [](const QString&) {
        Trace::line(QStringLiteral("Notification received in foreground"));
    };
    push.registerSender(Settings::GCM_PROGECT_ID);
    push.listenForStart();
}

QUrl GCM::testMessageUrl(const QString& token) {
    QUrl url(Settings::SERVER + QStringLiteral("testMessage.php"));
    QUrlQuery query;
    // Escaped in full so that "+" (a blank to a form parser) and the delimiters stay part of the value.
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    url.setQuery(query);
    return url;
}

void GCM::tokenHandler(const QString& token) {
    m_token = token;
    QPointer<GCM> self(this);
    FormPost::send(QUrl(Settings::SERVER_ADD_DEVICE_ID), {{QStringLiteral("token"), token}},
                   QStringLiteral("add_device2"), [self](const QByteArray& reply) {
                       if (self) self->saveTokenHandler(reply);
                   });
}

void GCM::saveTokenHandler(const QByteArray& reply) {
    Trace::line(QStringLiteral("save token ") + QString::fromUtf8(reply));
    // Its reply is ignored; a huge one is not read.
    new LoadXml(
        testMessageUrl(m_token), [](const QString&) {}, FormPost::MAX_ANSWER_BYTES);
}
