// A list changed by its rows before it is read whole (the first change of a run) ends as the same list
// as when it is in memory: on disk, after a reopen, and in the image of the run that changed it.
#include "SqlValue.h"
#include "TestEnv.h"
#include "store/DiaryExport.h"
#include "store/StoreDb.h"
#include "utils/Shared.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
using Texts = std::vector<QByteArray>;

QByteArray row(int i) {
    return QByteArray("{\"date\":\"05.03\",\"name\":\"e") + QByteArray::number(i) + "\"}";
}

// One splice: at, removed, how many new rows (numbered from 1000 up, so they differ from the rest).
struct Step {
    qsizetype at, removed;
    int inserted;
};
// Steps inside one change share a group number; a new number starts a new change.
struct Change {
    int group;
    Step step;
};

StoreDb::Splice splice(const Step& s, int& next) {
    StoreDb::Splice sp;
    sp.field = QStringLiteral("products");
    sp.at = s.at;
    sp.removed = s.removed;
    for (int k = 0; k < s.inserted; ++k)
        sp.inserted.push_back(row(next++));
    return sp;
}

// What the splices make of a plain list.
Texts expected(Texts list, const QList<Change>& changes) {
    int next = 1000;
    for (const Change& c : changes) {
        const StoreDb::Splice sp = splice(c.step, next);
        const qsizetype at = sp.at == StoreDb::END ? qsizetype(list.size())
                                                   : std::clamp<qsizetype>(sp.at, 0, qsizetype(list.size()));
        const qsizetype removed = std::clamp<qsizetype>(sp.removed, 0, qsizetype(list.size()) - at);
        list.erase(list.begin() + at, list.begin() + at + removed);
        list.insert(list.begin() + at, sp.inserted.begin(), sp.inserted.end());
    }
    return list;
}

void run(StoreDb& db, const QList<Change>& changes) {
    int next = 1000;
    int group = -1;
    for (const Change& c : changes) {
        if (c.group != group) {
            if (group >= 0) db.commit();
            db.begin();
            group = c.group;
        }
        std::vector<StoreDb::Splice> one;
        one.push_back(splice(c.step, next));
        db.setSpliced(QStringLiteral("pfctask"), QJsonObject{{"kkal", 0}}, std::move(one));
    }
    if (group >= 0) db.commit();
}
} // namespace

Q_DECLARE_METATYPE(QList<Change>)

class tst_StoreRows : public QObject {
    Q_OBJECT
private slots:
    void unreadListTakesTheSameChanges_data() {
        QTest::addColumn<int>("rows"); // stored before, positions 0.. without gaps
        QTest::addColumn<QList<Change>>("changes");
        const qsizetype end = StoreDb::END;
        QTest::newRow("one added at the end") << 20 << QList<Change>{{0, {end, 0, 1}}};
        QTest::newRow("three added at the end") << 20 << QList<Change>{{0, {end, 0, 3}}};
        QTest::newRow("added to an empty list") << 0 << QList<Change>{{0, {end, 0, 2}}, {1, {0, 0, 1}}};
        QTest::newRow("added by index past the end") << 5 << QList<Change>{{0, {99, 0, 1}}};
        QTest::newRow("put in between, no room") << 20 << QList<Change>{{0, {7, 0, 2}}};
        QTest::newRow("put in first") << 20 << QList<Change>{{0, {0, 0, 1}}};
        QTest::newRow("the newest taken") << 20 << QList<Change>{{0, {19, 1, 0}}};
        QTest::newRow("the oldest taken") << 20 << QList<Change>{{0, {0, 1, 0}}};
        QTest::newRow("a middle one replaced") << 20 << QList<Change>{{0, {10, 1, 1}}};
        QTest::newRow("more taken than there are") << 20 << QList<Change>{{0, {18, 5, 0}}};
        QTest::newRow("taken and put back, separate changes")
            << 20 << QList<Change>{{0, {4, 1, 0}}, {1, {4, 0, 1}}, {2, {end, 0, 1}}};
        QTest::newRow("edit: taken and added in one change")
            << 20 << QList<Change>{{0, {12, 1, 0}}, {0, {end, 0, 1}}};
        QTest::newRow("put in between with no room, then more, in one change")
            << 20 << QList<Change>{{0, {7, 0, 2}}, {0, {8, 1, 3}}, {0, {0, 2, 0}}};
        QTest::newRow("two added in one change") << 20 << QList<Change>{{0, {end, 0, 1}}, {0, {end, 0, 1}}};
        QTest::newRow("the last taken, then added, in one change")
            << 20 << QList<Change>{{0, {19, 1, 0}}, {0, {end, 0, 2}}};
        QTest::newRow("room made, then added, in one change")
            << 20 << QList<Change>{{0, {3, 0, 2}}, {0, {end, 0, 1}}, {0, {end, 0, 1}}};
        QTest::newRow("a gap, then filled in")
            << 20 << QList<Change>{{0, {5, 3, 0}}, {1, {5, 0, 5}}, {2, {6, 0, 1}}, {3, {0, 0, 1}}};
    }
    void unreadListTakesTheSameChanges() {
        QFETCH(int, rows);
        QFETCH(QList<Change>, changes);
        TestEnv env;
        Texts before;
        QJsonArray products;
        for (int i = 0; i < rows; ++i) {
            before.push_back(row(i));
            products.append(QJsonDocument::fromJson(row(i)).object());
        }
        const Texts after = expected(before, changes);
        for (const bool readFirst : {true, false}) {
            const QString dir = env.dataDir() + (readFirst ? "/read" : "/unread");
            {
                StoreDb db;
                db.open(dir);
                db.set(QStringLiteral("pfctask"),
                       QJsonObject{{"kkal", 0}, {"products", products}, {"pfc", QJsonArray()}});
            }
            StoreDb db;
            db.open(dir);
            if (readFirst) QCOMPARE(db.rows("pfctask", "products"), before);
            run(db, changes);
            // Changed by its rows alone, unless a change splices it again other than at the end (that
            // splice sees the first one in memory).
            bool twice = false;
            for (qsizetype k = 1; k < changes.size(); ++k)
                twice = twice || (changes[k].group == changes[k - 1].group &&
                                  !(changes[k].step.at == StoreDb::END && changes[k].step.removed == 0));
            QCOMPARE(db.rowCount("pfctask", "products").value_or(-1),
                     readFirst || twice ? -1 : qsizetype(after.size()));
            QVERIFY(!db.dirty());
            QCOMPARE(db.rows("pfctask", "products"), after);
            StoreDb again;
            again.open(dir);
            QCOMPARE(again.rows("pfctask", "products"), after);
        }
    }

    // A database made before the lengths were kept gets them once at its next opening, from its rows.
    void lengthsAreKeptFromTheNextOpening() {
        TestEnv env;
        QJsonArray products;
        for (int i = 0; i < 7; ++i)
            products.append(QJsonDocument::fromJson(row(i)).object());
        {
            StoreDb db;
            db.open(env.dataDir());
            db.set(QStringLiteral("pfctask"),
                   QJsonObject{{"kkal", 0},
                               {"products", products},
                               {"pfc", QJsonArray{QJsonObject{{"date", "05.03"}}}}});
        }
        auto sql = [&](const char* text) { return sqlValue(env.dataDir() + "/norvel.db", text); };
        QCOMPARE(sql("SELECT n FROM sizes WHERE list='pfctask.products'"), "7");
        sql("DROP TRIGGER rows_added");
        sql("DROP TRIGGER rows_taken");
        sql("DROP TABLE sizes");
        sql("DELETE FROM rows WHERE list='pfctask.products' AND pos=2"); // lengths no longer kept: not seen
        {
            StoreDb db;
            db.open(env.dataDir());
            QCOMPARE(db.rowCount("pfctask", "products").value_or(-1), 6);
            QCOMPARE(db.rowCount("pfctask", "pfc").value_or(-1), 1);
            std::vector<StoreDb::Splice> add(1);
            add[0].field = QStringLiteral("products");
            add[0].at = StoreDb::END;
            add[0].inserted = {row(50), row(51)};
            db.setSpliced(QStringLiteral("pfctask"), QJsonObject{{"kkal", 0}}, std::move(add));
        }
        QCOMPARE(sql("SELECT n FROM sizes WHERE list='pfctask.products'"), "8");
        StoreDb db;
        db.open(env.dataDir());
        QCOMPARE(db.rowCount("pfctask", "products").value_or(-1), 8);
        QCOMPARE(db.rows("pfctask", "products").size(), size_t(8));
    }

    // An export from a store just opened reads the entries as it writes them, with the years a whole
    // read places (from the newest back, for entries stored without one): the same bytes.
    void streamedExportIsTheWholeDiarysExport_data() {
        QTest::addColumn<bool>("csv");
        QTest::newRow("csv") << true;
        QTest::newRow("json") << false;
    }
    void streamedExportIsTheWholeDiarysExport() {
        QFETCH(bool, csv);
        TestEnv env; // today is 05.03.2026
        PFCTaskVO d;
        const QDate first = QDate(2026, 3, 5).addDays(-299); // two entries a day up to today
        for (int i = 0; i < 600; ++i) {
            const QDate day = first.addDays(i / 2);
            ProductVO e(QStringLiteral("Запись %1").arg(i), i, 1, 1, 1, 100,
                        day.toString(QStringLiteral("dd.MM")));
            e.year = i % 3 ? day.year() : 0;
            d.products.append(e);
        }
        Shared::PFCTaskSO(d);
        Shared::setDataDir(Shared::dataDir()); // read whole, as a start reads it
        const QList<ProductVO> whole = Shared::PFCTaskSO().products;
        QCOMPARE(whole.first().year, 2025);
        QCOMPARE(whole.last().year, 2026);
        Shared::setDataDir(Shared::dataDir()); // a new run: nothing read
        const QString file = env.dataDir() + QStringLiteral("/out");
        const DiaryExport::EachEntry entries = [](const std::function<void(const ProductVO&)>& each) {
            return Shared::eachEntrySO(each);
        };
        QCOMPARE(csv ? DiaryExport::saveCsv(file, entries) : DiaryExport::saveJson(file, entries), QString());
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), csv ? DiaryExport::csv(whole) : DiaryExport::json(whole));
        QCOMPARE(StoreDb().rowCount("pfctask", "products"), std::nullopt); // (a store never opened)
    }

    // The newest rows a page at a time, from the database alone, as the whole list has them.
    void rowsBeforeGoesOnFromTheLastPage() {
        TestEnv env;
        QJsonArray products;
        for (int i = 0; i < 10; ++i)
            products.append(QJsonDocument::fromJson(row(i)).object());
        {
            StoreDb db;
            db.open(env.dataDir());
            db.set(QStringLiteral("pfctask"),
                   QJsonObject{{"kkal", 0}, {"products", products}, {"pfc", QJsonArray()}});
        }
        StoreDb db;
        db.open(env.dataDir());
        // A taken row leaves a gap in the positions.
        std::vector<StoreDb::Splice> take(1);
        take[0].field = QStringLiteral("products");
        take[0].at = 3;
        take[0].removed = 1;
        db.setSpliced(QStringLiteral("pfctask"), QJsonObject{{"kkal", 0}}, std::move(take));
        QCOMPARE(db.rowCount("pfctask", "products").value_or(-1), 9);
        Texts got;
        for (qsizetype end = 9; end > 0;) {
            const auto page = db.rowsBefore("pfctask", "products", end, 4);
            QVERIFY(page && !page->empty());
            got.insert(got.begin(), page->rbegin(), page->rend());
            end -= qsizetype(page->size());
        }
        // Not at the page's end: counted from the end afresh.
        const auto one = db.rowsBefore("pfctask", "products", 3, 1);
        QVERIFY(one && one->size() == 1);
        QCOMPARE(one->front(), row(2));
        QCOMPARE(got, db.rows("pfctask", "products"));
        QCOMPARE(got.size(), size_t(9));
        QVERIFY(!db.rowsBefore("pfctask", "products", 9, 4)); // in memory now: the image answers
    }
};

QTEST_GUILESS_MAIN(tst_StoreRows)
#include "tst_StoreRows.moc"
