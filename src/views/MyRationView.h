#pragma once
#include "Screen.h"
#include "model/Diary.h"
#include "utils/Shared.h"
#include "views/render/RowList.h"
#include "vo/ProductVO.h"

#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ProductAddItem;

// "Мой рацион": the whole diary grouped by day, newest first; built afresh whenever it shows.
// The diary is read from the newest back a page at a time, as the list nears the end of what it has;
// rows are plain numbers until a delegate scrolls them into view, and only then is a header or an item
// object made, so thirty years of history open as fast as a week.
class MyRationView : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(RowList* onProducts READ onProducts CONSTANT FINAL)
    Q_PROPERTY(bool emptyList READ emptyList NOTIFY emptyListChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Мой рацион");
    static inline const QString KKAL_UNIT = QStringLiteral(" ккал");
    // After a delete a toast offers the entry back for a few seconds.
    static inline const QString REMOVED = QStringLiteral("Удалено: ");
    static inline const QString UNDO = QStringLiteral("Вернуть");
    static constexpr int UNDO_MS = 5000;
    // Entries read at a time (tests set fewer).
    static inline int pageSize = 100;

    MyRationView();
    QString look() const override { return QStringLiteral("MyRationView"); }
    void created() override;

    void showProducts();
    // The delete icon of an item: the item goes at once, then that very entry leaves the stored diary.
    // A toast then offers it back ("Вернуть"), which puts that entry back where it was.
    void removeProductHandler(const ProductVO& entryRef, ProductAddItem* item);

    RowList* onProducts() const { return m_rows; }
    bool emptyList() const { return m_emptyList; }
    QString emptyText() const;

signals:
    void emptyListChanged();

private:
    struct DayHeader {
        QString text;
        Diary::DayId day;
    };
    QObject* makeRow(int source, bool header, int index);
    QString kkalText(const Diary::DayId& day);
    // The next page's rows, from the newest entry not read yet back.
    QList<RowList::Row> readMore();
    // The stored diary changed at index `at` by `delta` entries: rows after it move with it, and the
    // day's header shows its new total.
    void follow(int at, int delta, const Diary::DayId& day);
    void putBack(const ProductVO& entry, const Diary::Removal& removal, int position, int source);

    RowList* m_rows;
    bool m_emptyList = true;
    Diary::DayId m_today; // the day the list was built on
    std::optional<Shared::DiaryPages> m_pages;
    QList<ProductVO> m_entries;            // as read so far, newest first
    std::optional<Diary::DayId> m_lastDay; // of the oldest entry read so far
    QList<DayHeader> m_headers;
    QHash<Diary::DayId, Diary::Sums> m_totals;
};
