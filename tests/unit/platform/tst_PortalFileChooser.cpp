/*
 * Exercises PortalFileChooser against a fake portal on a private bus. A file dialog takes two
 * steps there: the method call returns a request path at once, and the user's answer follows as a
 * Response signal on that path. The fake records the call, then answers from its code and uri
 * fields, which a test sets before each run(). run() turns the callback into a plain return value,
 * so one chooser can be asked several times in a row.
 */
#include "PrivateBus.h"
#include "platform/FileChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {
// A desktop portal's file chooser on a private bus: records each call and answers as told.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    explicit FakePortal(QDBusConnection bus) : bus(std::move(bus)) {}
    QDBusConnection bus;
    // 0 hands over the chosen file and 1 stands for a cancelled dialog. Both this and the uri are
    // read when the answer goes out, not when the call arrives.
    uint code = 0;
    // When empty, the answer carries no "uris" entry at all.
    QString uri;
    // These hold the last call only; each new one overwrites them.
    QString method, title;
    QVariantMap options;

public slots:
    // Qt fills in the trailing QDBusMessage itself. It is no argument of the D-Bus call, and
    // answer() needs it to learn who is calling.
    QDBusObjectPath SaveFile(const QString&, const QString& t, const QVariantMap& o, const QDBusMessage& m) {
        return answer(QStringLiteral("SaveFile"), t, o, m);
    }
    QDBusObjectPath OpenFile(const QString&, const QString& t, const QVariantMap& o, const QDBusMessage& m) {
        return answer(QStringLiteral("OpenFile"), t, o, m);
    }

private:
    QDBusObjectPath answer(const QString& name, const QString& t, const QVariantMap& o,
                           const QDBusMessage& m) {
        method = name;
        title = t;
        options = o;
        // The request path contains the caller's unique bus name without its colon and with dots
        // made into underscores: ":1.42" becomes "1_42", and with the token "t" the path ends in
        // "/request/1_42/t". The caller can work out the same path beforehand and listen on it
        // before it calls, so no answer is missed.
        QString sender = m.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             QLatin1Char('/') + o.value(QStringLiteral("handle_token")).toString();
        // The user answers later, as a real dialog does.
        QTimer::singleShot(10, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            QVariantMap results;
            if (!uri.isEmpty()) results.insert(QStringLiteral("uris"), QStringList{uri});
            signal << code << results;
            bus.send(signal);
        });
        return QDBusObjectPath(path);
    }
};
} // namespace

class tst_PortalFileChooser : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    PrivateBus bus;
    QString address;

    // Spins the event loop until the chooser calls back. An empty result means that nothing was
    // chosen, or that no answer came within 10 s.
    std::optional<QString> run(PortalFileChooser& chooser, const FileRequest& r) {
        bool answered = false;
        std::optional<QString> got;
        chooser.choose(r, [&](const std::optional<QString>& p) {
            answered = true;
            got = p;
        });
        // On a timeout the macro executes a bare return, which would not compile in a function
        // with a return value. The lambda takes that return, and run() goes on to its own.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, 10000); }();
        return got;
    }

private slots:
    void initTestCase() {
        if (!PrivateBus::installed()) QSKIP("dbus-daemon is not installed");
        QVERIFY(bus.start());
        address = bus.address();
    }

    void noPortalOnTheBus() {
        // No test has registered the portal's service name at this point, so the connection works
        // but there is nobody to ask.
        PortalFileChooser chooser(QDBusConnection::connectToBus(address, QStringLiteral("lonely")));
        QVERIFY(!chooser.available());
    }

    void asksThePortalAndTakesItsAnswer() {
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        FakePortal portal(portalBus);
        QVERIFY(portalBus.registerObject(PortalFileChooser::PATH, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(PortalFileChooser::SERVICE));
        // Frees the name and path before the fake portal, declared earlier, is destroyed.
        const auto gone = qScopeGuard([&] {
            portalBus.unregisterService(PortalFileChooser::SERVICE);
            portalBus.unregisterObject(PortalFileChooser::PATH);
        });

        PortalFileChooser chooser(QDBusConnection::connectToBus(address, QStringLiteral("app")));
        QVERIFY(chooser.available());
        FileRequest r;
        r.title = QStringLiteral("Сохранить дневник");
        r.acceptLabel = QStringLiteral("Сохранить");
        r.suggestedName = QStringLiteral("norvel-diary-2026-03-05.csv");
        r.folder = dir.path();
        r.filterName = QStringLiteral("Таблица CSV");
        r.patterns = {QStringLiteral("*.csv")};
        const QString chosen = dir.filePath(QStringLiteral("дневник.csv"));
        // The portal speaks in URIs. The Cyrillic file name shows that the way from path to URI
        // and back keeps non-Latin letters.
        portal.uri = QUrl::fromLocalFile(chosen).toString();
        QCOMPARE(run(chooser, r), std::optional<QString>(chosen));
        QCOMPARE(portal.method, QStringLiteral("SaveFile"));
        QCOMPARE(portal.title, r.title);
        QCOMPARE(portal.options.value(QStringLiteral("current_name")).toString(), r.suggestedName);
        // The folder travels as bytes with a closing zero byte, not as a string.
        QCOMPARE(portal.options.value(QStringLiteral("current_folder")).toByteArray(),
                 dir.path().toUtf8() + '\0');
        QCOMPARE(portal.options.value(QStringLiteral("accept_label")).toString(), r.acceptLabel);
        // A list of filters, each a name with a list of number and pattern pairs. The nested type
        // arrives undecoded as a QDBusArgument, so its signature is what gets compared.
        QCOMPARE(
            qvariant_cast<QDBusArgument>(portal.options.value(QStringLiteral("filters"))).currentSignature(),
            QStringLiteral("a(sa(us))"));

        // Cancelled, and a reply that is no local file: nothing chosen.
        portal.code = 1;
        // The uri is still set from the run before, so the code alone has to decide that nothing
        // was chosen.
        QCOMPARE(run(chooser, r), std::nullopt);
        portal.code = 0;
        // Now the code says success, and the address's scheme is the only reason to return
        // nothing.
        portal.uri = QStringLiteral("trash:///x.csv");
        QCOMPARE(run(chooser, r), std::nullopt);

        // The request keeps its suggested name, so the missing "current_name" below shows that
        // opening leaves it out, not that there was none to send.
        r.save = false;
        portal.uri = QUrl::fromLocalFile(chosen).toString();
        QCOMPARE(run(chooser, r), std::optional<QString>(chosen));
        QCOMPARE(portal.method, QStringLiteral("OpenFile"));
        QVERIFY(!portal.options.contains(QStringLiteral("current_name")));
    }
};

QTEST_GUILESS_MAIN(tst_PortalFileChooser)
#include "tst_PortalFileChooser.moc"
