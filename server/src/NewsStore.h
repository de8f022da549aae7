#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

// The server's database: SQLite (default, embedded) or PostgreSQL, with one schema and one set of
// statements for both. Every statement is prepared once and takes its values by binding only.
class NewsStore {
public:
    struct News {
        int position = 0;
        QString title;
        QString text;  // paragraphs joined by "<br>"
        QString image; // file name under the news pictures folder
        int width = 0;
        int height = 0;
        QString key; // the item's content file name; what a later import matches it by
    };
    struct Product {
        QString name;
        double kkal = 0, fat = 0, prot = 0, carb = 0;
    };
    // A submitted product as the operator reviews it.
    struct Submission {
        qint64 id = 0;
        QString status; // "new", "accepted" or "rejected"
        QString receivedAt;
        Product product;
    };
    struct Device {
        QString token, firstSeen, lastSeen;
    };
    struct ImportCounts {
        int added = 0, updated = 0, unchanged = 0;
        int kept = 0; // rows the import did not name, left in the feed
    };

    NewsStore();
    ~NewsStore();
    NewsStore(const NewsStore&) = delete;

    // "sqlite:FILE", "sqlite::memory:" or "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB".
    bool open(const QString& url, QString* error);
    bool isPostgres() const { return m_postgres; }

    int newsCount(); // -1 on a database error
    // One transaction. Items with keys merge into the feed: new keys are added, changed items
    // rewritten, items the import does not name are kept, and the feed is ordered by key. Items
    // without keys can only be matched by nothing, so they load only into an empty feed, as given.
    bool importNews(const QList<News>& items, QString* error, ImportCounts* counts = nullptr);
    // Whether the database answers a query now.
    bool ping();
    // nullopt on a database error; fewer (or no) rows past the end of the feed.
    std::optional<QList<News>> news(int offset, int count);
    // The head of the feed is read from the database at most once per `ms` (0: on every request):
    // news is read-mostly, and reading it per request cost as much as all the rest of a reply.
    void setFeedCacheMs(int ms) {
        m_cacheMs = ms;
        m_cacheLoaded = false;
    }
    static constexpr int CACHED_POSITIONS = 1024;

    bool upsertDevice(const QString& token, const QDateTime& now);
    bool removeDevice(const QString& token);
    bool addTestMessage(const QString& token, const QDateTime& now);
    bool queueProduct(const Product& product, const QDateTime& now);
    // Deletes test messages received before `before`; runs at most once a minute of `now`.
    bool pruneMessages(const QDateTime& before, const QDateTime& now);

    // The operator's side; nullopt or -1 on a database error.
    std::optional<QList<Submission>> submissions(const QString& status = {});
    int setSubmissionStatus(qint64 id, const QString& status); // rows changed: 0 when no such id
    std::optional<QList<Device>> devices();
    int forgetDevice(const QString& token); // rows removed
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection, false); }

private:
    bool exec(QSqlQuery& q);
    std::optional<QList<News>> query(int offset, int count);
    bool prepareAll();
    bool migrate();
    bool run(const QString& sql);
    void reopenIfLost();
    bool m_reopen = false;
    int m_cacheMs = 1000;
    bool m_cacheLoaded = false;
    QElapsedTimer m_cacheAge;
    QList<News> m_cache; // the rows below CACHED_POSITIONS, in order
    QDateTime m_lastPrune;
    QString m_connection;
    bool m_postgres = false;
    std::unique_ptr<QSqlQuery> m_selectNews, m_countNews, m_insertNews, m_upsertDevice, m_removeDevice,
        m_insertMessage, m_insertProduct, m_ping, m_pruneMessages;
};
