#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

// A plain connection, kept under `name`, to a test's database URL (sqlite:FILE or
// postgresql://USER@HOST:PORT/DB): the tests seed and read tables behind the server's back with it.
inline QSqlDatabase testDatabase(const QString& url, const QString& name) {
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase d;
    if (url.startsWith(QLatin1String("sqlite:"))) {
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(url.mid(7));
    } else {
        const QUrl u(url);
        d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(u.host());
        d.setPort(u.port(5432));
        d.setUserName(u.userName());
        d.setDatabaseName(u.path().mid(1));
    }
    d.open();
    return d;
}
