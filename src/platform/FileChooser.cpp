/*
 * Asks the desktop portal for a file and hands the result to a callback. choose() subscribes to
 * the answer, then sends the call; the call's own reply confirms the request's path or reports an
 * error, while the user's choice comes later as a signal to response(). Every outcome handled here
 * goes through finish(), which drops the subscription and runs the callback. m_requestPath
 * identifies the choice under way and is empty when there is none.
 */
#include "FileChooser.h"

#include "Trace.h"

#include <QDir>
#include <QStandardPaths>

QString FileChooser::startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may name a folder that does not exist, hence the check on disk.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

#ifndef Q_OS_ANDROID
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace {
// The portal's filter list, a(sa(us)): a name and its (kind, pattern) pairs; kind 0 is a glob.
struct PortalFilter {
    QString name;
    QList<QPair<uint, QString>> patterns;
};
using PortalFilters = QList<PortalFilter>;
} // namespace
Q_DECLARE_METATYPE(PortalFilter)
Q_DECLARE_METATYPE(PortalFilters)

namespace {
// The order of the fields is the wire format: the name, then the pairs. The reading operator below
// must keep the same order.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalFilter& f) {
    arg.beginStructure();
    arg << f.name << f.patterns;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, PortalFilter& f) {
    arg.beginStructure();
    arg >> f.name >> f.patterns;
    arg.endStructure();
    return arg;
}
} // namespace

// The types must be registered before choose() puts a filter list into its options, or D-Bus
// cannot marshal it. Registration needs both stream operators above.
PortalFileChooser::PortalFileChooser(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    qDBusRegisterMetaType<QPair<uint, QString>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<PortalFilters>();
}

bool PortalFileChooser::available() const {
    if (!m_bus.isConnected() || !m_bus.interface()) return false;
    // Asks the bus whether the service name has an owner now. A failed query gives false.
    return m_bus.interface()->isServiceRegistered(SERVICE).value();
}

void PortalFileChooser::choose(const FileRequest& request, Done done) {
    // The earlier callback runs here, before the new one is stored, so each gets its own result.
    finish(std::nullopt); // one choice at a time: an earlier one counts as cancelled
    m_done = std::move(done);
    // The portal names its request object after our bus name and this token, so the answer can be
    // listened for before the call is made and none is missed.
    const QString token = QStringLiteral("norvel%1").arg(++m_serial);
    // The unique name loses its leading colon and its dots become underscores: ":1.42" with serial
    // 3 gives a path ending in "/request/1_42/norvel3".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = PATH + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    m_bus.connect(SERVICE, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));

    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (!request.acceptLabel.isEmpty()) options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    // Byte strings with their closing zero, as the portal wants paths.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QDir(request.folder).absolutePath().toUtf8() + '\0');
    if (request.save && !request.suggestedName.isEmpty())
        options.insert(QStringLiteral("current_name"), request.suggestedName);
    // With no patterns the option is left out. A pattern "*.csv" is sent as the pair (0, "*.csv")
    // under the filter's name.
    if (!request.patterns.isEmpty()) {
        PortalFilter filter{request.filterName, {}};
        for (const QString& p : request.patterns)
            filter.patterns << qMakePair(0u, p);
        options.insert(QStringLiteral("filters"), QVariant::fromValue(PortalFilters{filter}));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        SERVICE, PATH, INTERFACE, request.save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    // The first argument identifies the parent window; empty means none is given.
    call << QString() << request.title << options;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const QString path = m_requestPath;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // The paths also differ when response() has already ended this choice, since finish()
        // clears m_requestPath.
        if (path != m_requestPath) return; // a later choice took over
        if (reply.isError()) {
            Trace::line(QStringLiteral("file chooser: ") + reply.error().message());
            return finish(std::nullopt);
        }
        // An older portal answers on a path of its own making.
        const QString given = reply.value().path();
        // The subscription moves to the path the portal gave, and m_requestPath follows it so that
        // finish() later disconnects the right one.
        if (given != m_requestPath) {
            m_bus.disconnect(SERVICE, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                             QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
            m_requestPath = given;
            m_bus.connect(SERVICE, given, QStringLiteral("org.freedesktop.portal.Request"),
                          QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
        }
    });
}

void PortalFileChooser::response(uint code, const QVariantMap& results) {
    // 0: chosen; 1: cancelled by the user; 2: ended otherwise.
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    // value(0) gives an empty string for an empty list, so an answer without files becomes an
    // empty URL, which is not a local file and ends as no choice.
    const QUrl url(uris.value(0));
    if (code != 0 || !url.isLocalFile()) {
        if (code == 0) Trace::line(QStringLiteral("file chooser: not a local file: ") + uris.value(0));
        return finish(std::nullopt);
    }
    finish(url.toLocalFile());
}

// Ends the choice under way, if there is one, and passes on the path or nothing. Calling it while
// idle does nothing, which is why choose() can start with it.
void PortalFileChooser::finish(const std::optional<QString>& path) {
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(SERVICE, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    m_requestPath.clear();
    // The callback is taken out of m_done before it runs, so a second finish() has nothing left to
    // call.
    if (Done d = std::exchange(m_done, {})) d(path);
}
#endif
