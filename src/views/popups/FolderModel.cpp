/*
 * Lists one folder for a view: subfolders first, then the matching files, each group sorted by
 * name without regard to case. setFolder() takes the listing once, and rowCount() and data()
 * answer from it until the next call.
 */
#include "FolderModel.h"

#include <QDateTime>
#include <QDir>

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {}

void FolderModel::setFolder(const QString& path, const QStringList& patterns) {
    // The list is swapped between the begin and end of a reset, so views drop their old indexes
    // before reading new rows.
    beginResetModel();
    QDir dir(path);
    QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // The patterns filter files alone, so folders stay open to walking; an empty pattern list lets
    // every file through.
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_entries = folders + files;
    endResetModel();
    emit countChanged();
}

int FolderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const QFileInfo& e = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return e.fileName();
    case IsFolderRole:
        return e.isDir();
    case DetailRole:
        if (e.isDir()) return QStringLiteral("папка");
        return sizeText(e.size()) + QStringLiteral(" · ") +
               e.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderModel::roleNames() const {
    return {{NameRole, "name"}, {IsFolderRole, "isFolder"}, {DetailRole, "detail"}};
}

QString FolderModel::sizeText(qint64 bytes) {
    static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Б");
    double v = double(bytes);
    // Starts at −1 because the loop divides at least once: 1536 bytes become 1.5 with unit 0, "1,5
    // КБ". The limit of 3 keeps the index inside the table.
    int unit = -1;
    do {
        v /= 1024;
        ++unit;
    } while (v >= 1024 && unit < 3);
    // One decimal below ten, whole numbers above; the decimal comma of Russian.
    QString text = v < 10 ? QString::number(v, 'f', 1) : QString::number(qint64(v));
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}
