#pragma once
#include <QAbstractListModel>
#include <QFileInfo>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One folder's entries for the app's own file chooser: folders first, then the files that match the
// patterns, each by name, hidden ones left out.
class FolderModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the file chooser")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, IsFolderRole, DetailRole };

    explicit FolderModel(QObject* parent = nullptr);
    void setFolder(const QString& path, const QStringList& patterns);
    QFileInfo entry(int row) const { return m_entries.value(row); }
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "820 Б", "1,5 КБ", "12 МБ": a size as a Russian reader writes it.
    static QString sizeText(qint64 bytes);

signals:
    void countChanged();

private:
    QFileInfoList m_entries;
};
