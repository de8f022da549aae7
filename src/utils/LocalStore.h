#pragma once
#include <QJsonObject>
#include <QString>

// One named store: a JSON document loaded once into a memory image; every write replaces a key in the
// image and writes the whole document durably. The previous good copy is kept as "<name>.json.bak";
// a document that cannot be parsed is set aside, never overwritten.
class LocalStore {
public:
    explicit LocalStore(QString name);
    void open(const QString& dir);  // loads the image; recovers from the backup when needed
    bool contains(const QString& key) const { return m_image.contains(key); }
    QJsonValue value(const QString& key) const { return m_image.value(key); }
    // Changes the image, then writes the document. False when the disk write failed (traced).
    bool set(const QString& key, const QJsonValue& value);
    QString path() const;
    QString backupPath() const;
    const QJsonObject& image() const { return m_image; }
    // Serialises and writes the image as it stands.
    bool flush();

private:
    bool readDocument(const QString& file, QJsonObject& out, QString& error) const;
    void setAside(const QString& file, const QString& why);

    QString m_name;
    QString m_dir;
    QJsonObject m_image;
    bool m_haveGoodCopy = false;  // the file on disk is one we could read or wrote ourselves
};
