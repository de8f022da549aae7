/*
 * Checks the diary screen, which lists stored entries newest first under day headers, and the
 * changes a user makes from it: delete, undo and edit. Tests fill the store through Diary::add, or
 * write it directly when they need a state without Diary::add's effects, then open the screen and
 * compare both the visible rows and the stored names. Entries may be equal in every field, so much
 * of the work is proving that a row still refers to its own entry after deletes, undo and paging.
 * Day totals, the water record and the update flags are shared state that has to follow each
 * change.
 */
#include "TestEnv.h"

#include "Message.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
#include "views/render/ProductAddItem.h"
#include "views/render/RationHeader.h"
#include "views/render/RowList.h"
#include "views/ui/Header.h"

#include <QPointer>
#include <QtTest>
#include <cmath>

namespace {
// Protein, fat and carbohydrates are fixed at 1 because the tests using this helper look at names,
// order and kcal.
ProductVO entry(const char* name, double kkal, const char* day, double weight = 100) {
    return ProductVO(QString::fromUtf8(name), kkal, 1, 1, 1, weight, QString::fromUtf8(day));
}

// The list as it reads from the top: headers as "# text", items by name; with totals, each header also
// with its year and day total ("# 31 Декабря: 2025 | 10 ккал").
QStringList rows(const MyRationView* v, bool totals = false) {
    QStringList out;
    for (int i = 0; i < v->onProducts()->count(); ++i) {
        QObject* r = v->onProducts()->at(i);
        // A row is either a header or a product item, so anything that fails the header cast is
        // read as an item.
        if (auto* h = qobject_cast<RationHeader*>(r))
            out << QStringLiteral("# ") + h->text() +
                       (!totals ? QString()
                                : (h->yearText().isEmpty() ? QString() : ' ' + h->yearText()) +
                                      QStringLiteral(" | ") + h->kkalText());
        else
            out << qobject_cast<ProductAddItem*>(r)->name();
    }
    return out;
}

// Stored order is oldest first, the reverse of what rows() gives, and has no headers.
QStringList storedNames() {
    QStringList out;
    for (const ProductVO& p : Shared::PFCTaskSO().products)
        out << p.name;
    return out;
}

// The item the user sees at that row.
ProductAddItem* itemAt(const MyRationView* v, int row) {
    // Gives null for a header row, so callers have to count headers in the row number: with one
    // day, row 0 is the header and row 1 the newest entry.
    return qobject_cast<ProductAddItem*>(v->onProducts()->at(row));
}

// Each call pushes a new screen, so calling it again after a store change gives a freshly built
// list.
MyRationView* open(TestEnv& env) {
    return env.norvel->navigator()->push<MyRationView>();
}

// Every page read, as the look asks for them while it scrolls.
void readAll(MyRationView* v) {
    // The bound turns a model that keeps reporting more rows into a failed comparison instead of a
    // hang.
    for (int k = 0; k < 1000 && v->onProducts()->canFetchMore({}); ++k)
        v->onProducts()->fetchMore({});
}

// Page size is a static shared by all tests. Restoring it in the destructor also covers a failed
// QCOMPARE, which returns from the test early. It must be set before the screen is opened, as the
// first page is read then.
struct PageSize {
    explicit PageSize(int n) : was(MyRationView::pageSize) { MyRationView::pageSize = n; }
    ~PageSize() { MyRationView::pageSize = was; }
    int was;
};

// A stored entry of 10 kcal: "name@dd.MM" or "name@dd.MM.yyyy"; "name@" has no day key.
ProductVO stored(const QString& spec) {
    const QStringList p = spec.split('@');
    const QStringList day = p.value(1).split('.');
    // A spec without a dot after "@" splits into fewer than two parts and gives a null day. The
    // year is filled in just for the three-part form and is otherwise 0, meaning the screen has to
    // work it out.
    ProductVO e(p.value(0), 10, 1, 1, 1, 100, day.size() >= 2 ? day[0] + '.' + day[1] : QString());
    e.year = day.size() == 3 ? day[2].toInt() : 0;
    return e;
}
} // namespace

class tst_MyRationView : public QObject {
    Q_OBJECT
private slots:
    void emptyDiaryShowsTheMessageAndNoHeader() {
        TestEnv env;
        Norvel::backCounter = 1;
        MyRationView* v = open(env);
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Мой рацион"));
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(v->emptyList());
        QCOMPARE(v->onProducts()->count(), 0);
    }

    void daysNewestFirstEachUnderItsHeader() {
        TestEnv env; // today is 05.03
        Diary::add(entry("a4", 10, "04.03"));
        Diary::add(entry("b4", 10, "04.03"));
        Diary::add(entry("a5", 10, "05.03"));
        Diary::add(entry("b5", 10, "05.03"));
        Diary::add(entry("c5", 10, "05.03"));
        MyRationView* v = open(env);
        QVERIFY(!v->emptyList());
        QCOMPARE(rows(v), QStringList({"# Сегодня:", "c5", "b5", "a5", "# 4 Марта:", "b4", "a4"}));
    }

    // Headers mark a change of day between neighbouring rows, not a grouping of all entries of
    // that day. Read from the newest back, the days go 05, 04, 05, so today's header appears
    // twice.
    void anEntryMovedToTheEndGetsASecondHeaderForItsDay() {
        TestEnv env;
        Diary::add(entry("a5", 10, "05.03"));
        Diary::add(entry("a4", 10, "04.03"));
        Diary::add(entry("b5", 10, "05.03"));
        QCOMPARE(rows(open(env)), QStringList({"# Сегодня:", "b5", "# 4 Марта:", "a4", "# Сегодня:", "a5"}));
    }

    void anEntryWithoutDayKeyIsListed() {
        TestEnv env;
        PFCTaskVO d;
        // Written straight to the store to get an entry with no day. Being the oldest, it is
        // listed last, under the header already there, and gets none of its own.
        d.products = {ProductVO("no day", 10, 1, 1, 1, 100, QString()),
                      ProductVO("a5", 10, 1, 1, 1, 100, "05.03")};
        Shared::PFCTaskSO(d);
        QCOMPARE(rows(open(env)), QStringList({"# Сегодня:", "a5", "no day"}));
    }

    void descriptionLines_data() {
        QTest::addColumn<ProductVO>("e");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("height"); // the least; a wrapping name makes the row taller
        // The values passed are already scaled to the weight: 52 kcal per 100 g at 150 g is 78.
        // The constructor takes protein before fat, while the lines show fat first, so 2.25 ends
        // up in the third line and 0.75 in the second.
        QTest::newRow("150 g of 52/0.5/1.5/14 per 100 g")
            << ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "05.03")
            << QStringList({"Вес: 150 грамм; 78.0 ккал.", "Жиры: 0.8 грамм", "Белки: 2.3 грамм",
                            "Углеводы: 21.0 грамм"})
            << 106;
        // 0.15 as a double lies slightly below the tie, so rounding the binary value would give
        // 0.1; the expected 0.2 comes from rounding the decimal number as written.
        QTest::newRow("fraction weight, ties judged as written")
            << ProductVO("x", 99.95, 0.15, 0.05, 0.14999, 150.5, "05.03")
            << QStringList({"Вес: 150.5 грамм; 100.0 ккал.", "Жиры: 0.1 грамм", "Белки: 0.2 грамм",
                            "Углеводы: 0.1 грамм"})
            << 106;
        // -2.25 becomes -2.3, while -0.04 rounds to zero and must not be printed as "-0.0".
        QTest::newRow("negatives round away from zero, a tiny one shows no sign")
            << ProductVO("x", -2.25, -1e-7, -0.04, 1e-7, 1, "05.03")
            << QStringList(
                   {"Вес: 1 грамм; -2.3 ккал.", "Жиры: 0.0 грамм", "Белки: 0.0 грамм", "Углеводы: 0.0 грамм"})
            << 106;
        QTest::newRow("water entry: one compact line")
            << Diary::waterEntry(250, "05.03") << QStringList({"", "", "", ""}) << 48;
        QTest::newRow("calorie-only entry: its kcal")
            << ProductVO("Без названия, только калории", 250, 0, 0, 0, 0, "05.03")
            << QStringList({"250.0 ккал.", "", "", ""}) << 64;
        QTest::newRow("weight 0 and no kcal: name only")
            << ProductVO("Чай", 0, 0, 0, 0, 0, "05.03") << QStringList({"", "", "", ""}) << 48;
    }
    void descriptionLines() {
        QFETCH(ProductVO, e);
        QFETCH(QStringList, lines);
        QFETCH(int, height);
        TestEnv env;
        Diary::add(e);
        // Row 0 is the day header, so the single entry is at row 1.
        ProductAddItem* item = itemAt(open(env), 1);
        QCOMPARE(item->name(), e.name);
        QCOMPARE(QStringList({item->desc1(), item->desc2(), item->desc3(), item->desc4()}), lines);
        QCOMPARE(item->height(), height);
    }

    void deletingTheOnlyEntryOfADayKeepsItsHeader() {
        TestEnv env;
        Diary::add(entry("a4", 100, "04.03"));
        Diary::add(entry("a5", 30, "05.03"));
        MyRationView* v = open(env);
        // Cleared after setup so that the check below proves the delete itself set it.
        Settings::needUpdateKkal = false;
        itemAt(v, 1)->clickDelete();
        QCOMPARE(rows(v), QStringList({"# Сегодня:", "# 4 Марта:", "a4"}));
        QCOMPARE(storedNames(), QStringList({"a4"}));
        // Day totals stand in the order the days were first added: index 0 is 04.03 and index 1 is
        // 05.03.
        QCOMPARE(Shared::PFCTaskSO().pfc.value(1).kkal, 0.0); // 05.03 total went back to 0, still there
        QCOMPARE(Shared::PFCTaskSO().pfc.value(0).kkal, 100.0);
        QVERIFY(Settings::needUpdateKkal);
        QVERIFY(!Settings::needUpdateWater);
        // The emptied day's header still takes row 0 and the next header row 1, which puts a4 at
        // row 2.
        itemAt(v, 2)->clickDelete();
        QCOMPARE(rows(v), QStringList({"# Сегодня:", "# 4 Марта:"}));
        QVERIFY(!v->emptyList()); // the message waits for the next build
        QVERIFY(storedNames().isEmpty());
    }

    void deletingAWaterEntryCreditsTheDay() {
        TestEnv env;
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 500, 1800, "05.03"));
        Diary::add(entry("a5", 30, "05.03"));
        PFCTaskVO d = Shared::PFCTaskSO();
        // Appended directly to the stored list, so neither the water record of 500 nor the day's
        // 30 kcal changes before the delete. Removing one entry then has to bring the record to
        // 250 and leave the kcal alone.
        d.products.append(Diary::waterEntry(250, "05.03"));
        d.products.append(Diary::waterEntry(250, "05.03"));
        Shared::PFCTaskSO(d);
        MyRationView* v = open(env);
        itemAt(v, 1)->clickDelete();
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate("05.03")->drunk, 250);
        QCOMPARE(Shared::PFCTaskSO().pfc.value(0).kkal, 30.0);
        QVERIFY(Settings::needUpdateWater);
        QCOMPARE(storedNames(), QStringList({"a5", "250 мл. воды"}));
    }

    // Equal entries are told apart by where they stand; deleting earlier rows must not make a later
    // item point at another equal entry.
    void deleteRemovesThatVeryEntry_data() {
        QTest::addColumn<QStringList>("diary");      // stored order, all today
        QTest::addColumn<QStringList>("deleteRows"); // names of the rows deleted, top to bottom as they stand
        QTest::addColumn<QList<int>>("rowsToDelete"); // row positions at the time of each delete
        QTest::addColumn<QStringList>("left");
        QTest::newRow("newer of two equal") << QStringList({"P", "X", "P"}) << QStringList({"P"})
                                            << QList<int>({1}) << QStringList({"P", "X"});
        // With one header, row r shows stored index size - r: row 3 of three entries is index 0,
        // the older P.
        QTest::newRow("older of two equal") << QStringList({"P", "X", "P"}) << QStringList({"P"})
                                            << QList<int>({3}) << QStringList({"X", "P"});
        // Rows 7 and 6 are A and B, the two oldest. Their removal shifts each later stored index
        // down by two, yet row 3 must still remove the middle P, leaving P, X, X, P.
        QTest::newRow("after two older deletions")
            << QStringList({"A", "B", "P", "X", "P", "X", "P"}) << QStringList({"A", "B", "P"})
            << QList<int>({7, 6, 3}) << QStringList({"P", "X", "X", "P"});
        // Rows move up after each delete, so row 1 is Y first and then the newer P; the older P
        // has by then moved to row 2, below X.
        QTest::newRow("newer first, then older")
            << QStringList({"P", "X", "P", "Y"}) << QStringList({"Y", "P", "P"}) << QList<int>({1, 1, 2})
            << QStringList({"X"});
    }
    void deleteRemovesThatVeryEntry() {
        QFETCH(QStringList, diary);
        QFETCH(QStringList, deleteRows);
        QFETCH(QList<int>, rowsToDelete);
        QFETCH(QStringList, left);
        TestEnv env;
        for (const QString& n : diary)
            Diary::add(ProductVO(n, 10, 1, 1, 1, 100, "05.03"));
        MyRationView* v = open(env);
        for (int k = 0; k < rowsToDelete.size(); ++k) {
            ProductAddItem* item = itemAt(v, rowsToDelete[k]);
            QVERIFY(item);
            QCOMPARE(item->name(), deleteRows[k]);
            item->clickDelete();
        }
        QCOMPARE(storedNames(), left);
        QCOMPARE(Shared::PFCTaskSO().pfc.value(0).kkal, 10.0 * left.size());
    }

    // After a delete a toast offers "Вернуть": it puts that very entry back at its place in the diary
    // and in the list, with its day's totals, or the water it took back on its day's record.
    void vernutPutsTheVeryEntryBack_data() {
        QTest::addColumn<int>("row");        // the row deleted
        QTest::addColumn<int>("drunk");      // the day's water record before
        QTest::addColumn<int>("drunkAfter"); // after the delete
        QTest::newRow("food, between equal entries") << 3 << 500 << 500;
        QTest::newRow("the newest entry") << 1 << 500 << 500;
        QTest::newRow("yesterday's entry") << 7 << 500 << 500;
        QTest::newRow("water") << 2 << 500 << 250;
        // The entry is 250 but the record holds 100, so the delete stops at 0. Undo must return
        // the 100 actually taken, not the full 250.
        QTest::newRow("water over what the record holds") << 2 << 100 << 0;
    }
    void vernutPutsTheVeryEntryBack() {
        QFETCH(int, row);
        QFETCH(int, drunk);
        QFETCH(int, drunkAfter);
        TestEnv env;
        GameModel* gm = env.norvel->gameModel();
        gm->updateWaterTaskByDate(WaterTaskVO(250, drunk, 1800, "05.03"));
        Diary::add(entry("Овсянка", 150.5, "04.03"));
        Diary::add(entry("P", 10, "05.03"));
        Diary::add(entry("Хлеб", 104.39999999999999, "05.03"));
        Diary::add(entry("P", 10, "05.03"));
        // The water entry bypasses Diary::add, so the day's record still holds exactly the amount
        // set above. It is placed before the last add to have newer food above it.
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(Diary::waterEntry(250, "05.03"));
        Shared::PFCTaskSO(d);
        Diary::add(entry("Кефир", 50, "05.03"));
        const PFCTaskVO before = Shared::PFCTaskSO();
        MyRationView* v = open(env);
        const QStringList shown = rows(v);
        QCOMPARE(shown, QStringList({"# Сегодня:", "Кефир", "250 мл. воды", "P", "Хлеб", "P",
                                     "# 4 Марта:", "Овсянка"}));
        const QString name = itemAt(v, row)->name();
        itemAt(v, row)->clickDelete();
        QCOMPARE(env.norvel->toastMessage(), MyRationView::REMOVED + name);
        QCOMPARE(env.norvel->toastAction(), MyRationView::UNDO);
        QCOMPARE(gm->findWaterTaskByDate("05.03")->drunk, drunkAfter);
        // One millisecond before the deadline; theOfferEnds checks the other side of the limit.
        env.clock.advance(MyRationView::UNDO_MS - 1); // still offered
        // The delete has already set flags, so they are cleared here to show which ones the undo
        // sets.
        Settings::needUpdateKkal = Settings::needUpdateWater = false;
        env.norvel->toastActionTapped();
        QVERIFY(!env.norvel->toastVisible());
        QCOMPARE(env.norvel->toastAction(), QString());
        QCOMPARE(rows(v), shown);
        const PFCTaskVO after = Shared::PFCTaskSO();
        QCOMPARE(after.products.size(), before.products.size());
        // Compared position by position, as an entry restored at the wrong place would still give
        // the right size.
        for (int i = 0; i < before.products.size(); ++i)
            QVERIFY2(after.products[i].sameAs(before.products[i]), qPrintable(after.products[i].name));
        QCOMPARE(after.pfc.size(), before.pfc.size());
        // Taking a value off a floating-point sum and adding it again can leave a tiny difference,
        // so totals are compared with a tolerance.
        for (int i = 0; i < before.pfc.size(); ++i)
            QVERIFY(std::fabs(after.pfc[i].kkal - before.pfc[i].kkal) < 1e-9);
        QCOMPARE(gm->findWaterTaskByDate("05.03")->drunk, drunk);
        QVERIFY(Settings::needUpdateKkal);
        QCOMPARE(Settings::needUpdateWater, name.contains(QStringLiteral(" мл. вод")));
        // The rows point at the entries again: deleting the one given back takes it, not its twin.
        itemAt(v, row)->clickDelete();
        QStringList left = storedNames();
        QStringList expected;
        for (const ProductVO& p : before.products)
            expected << p.name;
        // Turns the row into a stored index. The first five rows have one header above them, so
        // row 3 is 6 - 3 = 3; row 7 also has the second header above it, so it is 6 - 6 = 0, the
        // oldest entry.
        expected.removeAt(int(before.products.size()) - (row <= 5 ? row : row - 1));
        QCOMPARE(left, expected);
    }

    void theOfferEnds_data() {
        QTest::addColumn<bool>("anotherToast");
        QTest::newRow("its time is over") << false;
        QTest::newRow("another toast") << true;
    }
    // Once the offer has ended, by time or by another toast taking its place, tapping the action
    // must leave the entry deleted.
    void theOfferEnds() {
        QFETCH(bool, anotherToast);
        TestEnv env;
        Diary::add(entry("a5", 30, "05.03"));
        MyRationView* v = open(env);
        itemAt(v, 1)->clickDelete();
        if (anotherToast)
            Message::toast(QStringLiteral("Добавили Хлеб"));
        else
            env.clock.advance(MyRationView::UNDO_MS);
        QCOMPARE(env.norvel->toastAction(), QString());
        env.norvel->toastActionTapped();
        QVERIFY(storedNames().isEmpty());
        QCOMPARE(rows(v), QStringList({"# Сегодня:"}));
    }

    // Taken back after the list has gone: the store gets the entry back and the next build shows it.
    void vernutAfterTheListIsGone() {
        TestEnv env;
        Diary::add(entry("a5", 30, "05.03"));
        Diary::add(entry("b5", 20, "05.03"));
        MyRationView* v = open(env);
        // Row 2 is a5, the older entry, so undo has to insert it before b5 rather than append it.
        itemAt(v, 2)->clickDelete();
        QPointer<MyRationView> gone(v);
        env.norvel->navigator()->push<MyRationView>(); // the menu's choice: the old list is dropped
        // Objects released with deleteLater are destroyed when their event is delivered, and the
        // test body runs no event loop, so the event is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        // The undo runs with its list destroyed, so it has to work on the store without touching
        // the old screen or its rows.
        env.norvel->toastActionTapped();
        QCOMPARE(storedNames(), QStringList({"a5", "b5"}));
        QCOMPARE(Shared::PFCTaskSO().pfc.value(0).kkal, 50.0);
        QCOMPARE(rows(open(env)), QStringList({"# Сегодня:", "b5", "a5"}));
    }

    void aSecondTapOnADeletedItemTakesNothingMore() {
        TestEnv env;
        // Two equal entries, so a second delete that searched by content would find and remove the
        // twin.
        for (int i = 0; i < 2; ++i)
            Diary::add(ProductVO("P", 10, 1, 1, 1, 100, "05.03"));
        MyRationView* v = open(env);
        ProductAddItem* item = itemAt(v, 1);
        item->clickDelete();
        item->clickDelete(); // its look is still there for a moment
        QCOMPARE(storedNames(), QStringList({"P"}));
    }

    void editIconOpensTheEditScreenAndTheListIsRebuiltOnReturn() {
        TestEnv env;
        Diary::add(entry("a5", 10, "05.03"));
        MyRationView* v = open(env);
        Navigator* nav = env.norvel->navigator();
        const int depth = nav->depth();
        ProductAddItem* item = itemAt(v, 1);
        item->pressEdit(true);
        QCOMPARE(item->editAlpha(), 0.5);
        QCOMPARE(item->deleteAlpha(), 1.0);
        item->pressEdit(false);
        item->clickEdit();
        QCOMPARE(nav->depth(), depth + 1);
        QVERIFY(nav->active()->isSubScreen());
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Редактирование"));
        // The navigator keeps the covered level but not its screen object, which is why returning
        // builds a new one.
        QVERIFY(!nav->at(depth - 1)); // the list is dropped while covered
        // Changed while the list was away: it shows the change when built again.
        Diary::add(entry("b5", 10, "05.03"));
        env.norvel->header()->clickBackHandler();
        auto* again = qobject_cast<MyRationView*>(nav->active());
        QVERIFY(again);
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Мой рацион"));
        QCOMPARE(rows(again), QStringList({"# Сегодня:", "b5", "a5"}));
    }

    // The diary is read from the newest back a page at a time: whatever the page size, once every
    // page is read the list is the one a single read gives, runs that cross pages included.
    void pagesMakeTheSameList_data() {
        QTest::addColumn<QStringList>("diary"); // stored order
        QTest::addColumn<QStringList>("list");
        QTest::newRow("days newest first")
            << QStringList(
                   {"a4@04.03.2026", "b4@04.03.2026", "a5@05.03.2026", "b5@05.03.2026", "c5@05.03.2026"})
            << QStringList({"# Сегодня: | 30 ккал", "c5", "b5", "a5", "# 4 Марта: | 20 ккал", "b4", "a4"});
        QTest::newRow("an entry moved to the end")
            << QStringList({"a5@05.03.2026", "a4@04.03.2026", "b5@05.03.2026"})
            << QStringList({"# Сегодня: | 20 ккал", "b5", "# 4 Марта: | 10 ккал", "a4",
                            "# Сегодня: | 20 ккал", "a5"});
        // Entries without a day that are older than all dated ones stay under the last header, and
        // their kcal is not counted in its total: today shows 10, not 30.
        QTest::newRow("the first entries without a day key")
            << QStringList({"x@", "y@", "a5@05.03.2026"})
            << QStringList({"# Сегодня: | 10 ккал", "a5", "y", "x"});
        // Stored without years, so they are inferred going back from today: 01.01 is still this
        // year, but 31.12 can't come before it in the same year and becomes 2025, as does the
        // older 05.03. The two 05.03 days therefore keep separate totals of 10.
        QTest::newRow("years placed from the newest back")
            << QStringList({"z@05.03", "a@31.12", "b@01.01", "c@04.03", "d@05.03"})
            << QStringList({"# Сегодня: | 10 ккал", "d", "# 4 Марта: | 10 ккал", "c", "# 1 Января: | 10 ккал",
                            "b", "# 31 Декабря: 2025 | 10 ккал", "a", "# 5 Марта: 2025 | 10 ккал", "z"});
    }
    void pagesMakeTheSameList() {
        QFETCH(QStringList, diary);
        QFETCH(QStringList, list);
        TestEnv env;
        PFCTaskVO d;
        for (const QString& e : diary)
            d.products.append(stored(e));
        Shared::PFCTaskSO(d);
        // Size 1 puts a page break between every two entries, 2 and 3 move the breaks around, and
        // 1000 reads the whole diary at once as the reference case.
        for (int page : {1, 2, 3, 1000}) {
            Shared::setDataDir(Shared::dataDir()); // read from the database, as at a start
            const PageSize size(page);
            MyRationView* v = open(env);
            QVERIFY(!v->emptyList());
            // Each entry adds at most itself and one header, so more than twice the page size
            // would mean the screen read beyond its first page.
            QVERIFY2(v->onProducts()->count() <= 2 * page, qPrintable(QString::number(page)));
            readAll(v);
            QCOMPARE(rows(v, true), list);
        }
    }

    // Deletes while later pages are still unread, and after: each takes the entry its row shows.
    void deletesBeforeAndAfterTheNextPage() {
        TestEnv env;
        for (const char* n :
             {"A@04.03.2026", "P@05.03.2026", "X@05.03.2026", "P@05.03.2026", "X@05.03.2026", "P@05.03.2026"})
            Diary::add(stored(QString::fromUtf8(n)));
        Shared::setDataDir(Shared::dataDir());
        // A first page of two loads the newest P and X and leaves the other four entries unread
        // when the first delete happens.
        const PageSize size(2);
        MyRationView* v = open(env);
        QCOMPARE(rows(v), QStringList({"# Сегодня:", "P", "X"}));
        itemAt(v, 2)->clickDelete();
        QCOMPARE(storedNames(), QStringList({"A", "P", "X", "P", "P"}));
        // The unread entries have to be counted on from the right place after the delete;
        // otherwise one would be skipped or listed twice.
        readAll(v);
        QCOMPARE(rows(v), QStringList({"# Сегодня:", "P", "P", "X", "P", "# 4 Марта:", "A"}));
        itemAt(v, 4)->clickDelete(); // the oldest P of the day
        QCOMPARE(storedNames(), QStringList({"A", "X", "P", "P"}));
        itemAt(v, 2)->clickDelete(); // the first page's second P
        QCOMPARE(storedNames(), QStringList({"A", "X", "P"}));
        QCOMPARE(rows(v, true).first(), QStringLiteral("# Сегодня: | 20 ккал"));
        // Undo covers the latest delete alone: its P returns and the day's total goes from 20 to
        // 30, while the two earlier deletes stand.
        env.norvel->toastActionTapped(); // "Вернуть"
        QCOMPARE(storedNames(), QStringList({"A", "X", "P", "P"}));
        QCOMPARE(rows(v, true),
                 QStringList({"# Сегодня: | 30 ккал", "P", "P", "X", "# 4 Марта: | 10 ккал", "A"}));
    }

    void anItemWithoutEntryOrCallbackDoesNothing() {
        TestEnv env;
        // An item that was given no product must not call the callback, since it has no entry to
        // pass.
        ProductAddItem item;
        int calls = 0;
        item.remove = [&](const ProductVO&, ProductAddItem*) { ++calls; };
        item.clickDelete();
        QCOMPARE(calls, 0);
        item.setProduct(entry("a", 1, "05.03"), 0);
        // The opposite case: there is an entry but no callback, and the tap has to be ignored.
        item.remove = nullptr;
        item.clickDelete();
        const int depth = env.norvel->navigator()->depth();
        // Without a product there is nothing to edit, so no screen may be pushed.
        ProductAddItem bare;
        bare.clickEdit();
        QCOMPARE(env.norvel->navigator()->depth(), depth);
    }
};

QTEST_GUILESS_MAIN(tst_MyRationView)
#include "tst_MyRationView.moc"
