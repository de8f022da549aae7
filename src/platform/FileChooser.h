#pragma once
#include <QtGlobal>
#ifndef Q_OS_ANDROID
#include <QDBusConnection>
#endif
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// What the user is asked for: a file to write (under a suggested name) or one to read.
struct FileRequest {
    bool save = true;
    QString title;
    QString acceptLabel;
    QString suggestedName; // a file to write only
    QString folder;        // where the choice starts
    QString filterName;    // "Таблица CSV"
    QStringList patterns;  // "*.csv"; empty: every file
};

// Files chosen by the user. Where the platform has a chooser of its own, available() is true and
// choose() shows it; otherwise the app shows a chooser of its own.
class FileChooser {
public:
    using Done = std::function<void(const std::optional<QString>& path)>;
    virtual ~FileChooser() = default;
    virtual bool available() const = 0;
    // `done` is called once, later, with the chosen path or nothing when the user cancelled.
    virtual void choose(const FileRequest& request, Done done) = 0;

    // Documents when the folder exists, else the home folder.
    static QString startFolder();
};

#ifndef Q_OS_ANDROID
// The desktop's own chooser through the XDG desktop portal on the session bus, where a portal runs.
class PortalFileChooser final : public QObject, public FileChooser {
    Q_OBJECT
public:
    explicit PortalFileChooser(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);
    bool available() const override;
    void choose(const FileRequest& request, Done done) override;

    static inline const QString SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString PATH = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString INTERFACE = QStringLiteral("org.freedesktop.portal.FileChooser");

private slots:
    void response(uint code, const QVariantMap& results);

private:
    void finish(const std::optional<QString>& path);
    QDBusConnection m_bus;
    QString m_requestPath; // the portal's request object of the choice under way
    Done m_done;
    int m_serial = 0;
};

#endif

// No chooser of the platform's (Android until its document picker is built): the app shows its own.
class NoFileChooser final : public FileChooser {
public:
    bool available() const override { return false; }
    void choose(const FileRequest&, Done done) override {
        if (done) done(std::nullopt);
    }
};

// Tests: either the platform's chooser (answered by answer()) or none.
class FakeFileChooser final : public FileChooser {
public:
    bool available() const override { return native; }
    void choose(const FileRequest& request, Done done) override {
        requests << request;
        pending = std::move(done);
    }
    void answer(const std::optional<QString>& path) {
        if (Done d = std::exchange(pending, {})) d(path);
    }
    bool native = false;
    QList<FileRequest> requests;
    Done pending;
};
