/*
 * Keeps one JSON object in memory and writes it back whole after a change. open() has to run
 * first, because it sets the directory that the paths are built from; it tries the main document,
 * then the backup, and otherwise leaves the image empty. A write fills a temporary file, links the
 * present document as the backup, and only then puts the new file in its place. The link is made
 * only if the present document was read or written successfully in this run.
 */
#include "LocalStore.h"

#include "platform/Trace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The rename that puts a new file in place lasts through a power loss only once its directory is
// synced. A directory that cannot be opened is skipped without an error.
void syncDir(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

LocalStore::LocalStore(QString name) : m_name(std::move(name)) {}

QString LocalStore::path() const { return m_dir + QLatin1Char('/') + m_name + QStringLiteral(".json"); }
QString LocalStore::backupPath() const { return path() + QStringLiteral(".bak"); }

bool LocalStore::readDocument(const QString& file, QJsonObject& out, QString& error) const {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error = pe.error != QJsonParseError::NoError ? pe.errorString() : QStringLiteral("not an object");
        return false;
    }
    out = doc.object();
    return true;
}

void LocalStore::setAside(const QString& file, const QString& why) {
    const QString aside =
        file + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile::rename(file, aside);
    Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": unreadable document (") + why +
                QStringLiteral(") set aside as ") + QFileInfo(aside).fileName());
}

void LocalStore::open(const QString& dir) {
    m_dir = dir;
    m_image = QJsonObject();
    m_haveGoodCopy = false;
    QDir().mkpath(dir);
    QString error;
    if (QFileInfo::exists(path())) {
        if (readDocument(path(), m_image, error)) {
            m_haveGoodCopy = true;
            return;
        }
        setAside(path(), error);
    }
    if (QFileInfo::exists(backupPath())) {
        if (readDocument(backupPath(), m_image, error)) {
            Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": loaded from backup"));
            // m_haveGoodCopy stays false here: the main document is missing or was unreadable, so
            // the next flush() must not make it the new backup.
            return;
        }
        setAside(backupPath(), error);
        m_image = QJsonObject();
    }
}

bool LocalStore::set(const QString& key, const QJsonValue& value) {
    // The image keeps the new value even if the write fails, so a later flush() writes it too.
    m_image.insert(key, value);
    return flush();
}

bool LocalStore::flush() {
    const QByteArray bytes = QJsonDocument(m_image).toJson(QJsonDocument::Compact);
    QSaveFile f(path());
    if (!f.open(QIODevice::WriteOnly)) {
        Trace::line(QStringLiteral("SetData error: ") + f.errorString());
        return false;
    }
    // f.flush() must come before fsync: it hands Qt's buffer to the system, and fsync can only
    // sync what the system already has.
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        const QString why = f.errorString().isEmpty() ? QStringLiteral("write failed") : f.errorString();
        f.cancelWriting();
        Trace::line(QStringLiteral("SetData error: ") + why);
        return false;
    }
    // Keep the current good copy as the backup: a hard link costs no copy of the bytes.
    if (m_haveGoodCopy) {
        // link() fails if its target exists, so the link is made under a temporary name and then
        // renamed over the old backup in one step.
        const QByteArray cur = QFile::encodeName(path());
        const QByteArray tmp = QFile::encodeName(backupPath() + QStringLiteral(".tmp"));
        ::unlink(tmp.constData());
        if (::link(cur.constData(), tmp.constData()) == 0)
            ::rename(tmp.constData(), QFile::encodeName(backupPath()).constData());
    }
    if (!f.commit()) {
        Trace::line(QStringLiteral("SetData error: ") + f.errorString());
        return false;
    }
    syncDir(m_dir);
    m_haveGoodCopy = true;
    return true;
}
