#include "LooksHarness.h"
#include "model/Diary.h"
#include "views/CreateNewProductView.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
#include "views/render/RationHeader.h"
#include "views/render/RowList.h"
#include "views/subprofile/WaterView.h"

#include <QInputMethodEvent>

// The looks of the ration list, the water screen and the new-product form load cleanly and hand
// presses and typing to their screens.
class tst_DiaryLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    TestEnv* env = nullptr;
    QQuickWindow* window = nullptr;

    QQuickItem* load(const QByteArray& type, QObject* view) {
        return looks->load(type + " { view: subject; width: 360; height: 586 }", view);
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openWindow(360, 640));
        window = looks->window();
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void rationDeleteIconRemovesThatEntry() {
        Diary::add(ProductVO("Овсянка", 150, 5, 5, 20, 150, "04.03"));
        Diary::add(ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "05.03"));
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(Diary::waterEntry(250, "05.03"));
        Shared::PFCTaskSO(d);
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(LooksHarness::allNamed(look, "deleteIcon").size(), 3);
        looks->click(LooksHarness::allNamed(look, "deleteIcon").value(1)); // Яблоко, under the water entry
        QCOMPARE(v->onProducts()->count(), 4);
        QStringList names;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            names << p.name;
        QCOMPARE(names, QStringList({"Овсянка", "250 мл. воды"}));
        QTRY_COMPARE(LooksHarness::allNamed(look, "deleteIcon").size(), 2);
    }

    // Three fast taps on a row's delete icon: the row fades out where it was and takes the taps that
    // follow, so one entry goes, not three; then the rows under it close up.
    void threeFastTapsDeleteOneRow() {
        for (const char* n : {"Овсянка", "Яблоко", "Кефир", "Хлеб"})
            Diary::add(ProductVO(QString::fromUtf8(n), 100, 1, 1, 1, 100, "05.03"));
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(LooksHarness::allNamed(look, "deleteIcon").size(), 4);
        const QPoint p = LooksHarness::centreOf(LooksHarness::allNamed(look, "deleteIcon").value(0));
        for (int k = 0; k < 3; ++k) {
            QTest::mousePress(window, Qt::LeftButton, {}, p);
            QTest::mouseRelease(window, Qt::LeftButton, {}, p, 40);
            QTest::qWait(80);
        }
        QStringList names;
        for (const ProductVO& e : Shared::PFCTaskSO().products)
            names << e.name;
        QCOMPARE(names, QStringList({"Овсянка", "Яблоко", "Кефир"}));
        QTRY_COMPARE(LooksHarness::allNamed(look, "deleteIcon").size(), 3);
        // Once the rows have closed up, the next row's icon is where the finger was, and takes a tap.
        QTRY_COMPARE(LooksHarness::centreOf(LooksHarness::allNamed(look, "deleteIcon").value(0)), p);
        QTest::qWait(100);
        looks->click(LooksHarness::allNamed(look, "deleteIcon").value(0));
        QCOMPARE(Shared::PFCTaskSO().products.size(), 2);
    }

    // A finger that slides across an icon (a short sideways drag, no swipe) deletes or opens nothing;
    // a tap still does.
    void aDragOverAnIconIsNotATap_data() {
        QTest::addColumn<QString>("icon");
        QTest::newRow("delete") << "deleteIcon";
        QTest::newRow("edit") << "editIcon";
    }
    void aDragOverAnIconIsNotATap() {
        QFETCH(QString, icon);
        Diary::add(ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "05.03"));
        auto* v = env->norvel->navigator()->push<MyRationView>();
        const int depth = env->norvel->navigator()->depth();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(LooksHarness::allNamed(look, icon).size(), 1);
        QQuickItem* target = LooksHarness::allNamed(look, icon).value(0);
        const QPoint from = target->mapToScene(QPointF(target->width() - 4, target->height() / 2)).toPoint();
        const QPoint to = from - QPoint(int(target->width()) - 8, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(window, from + (to - from) * i / 8);
            QTest::qWait(5);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
        QCOMPARE(env->norvel->navigator()->depth(), depth);
        if (icon == QLatin1String("deleteIcon")) {
            looks->click(target);
            QCOMPARE(Shared::PFCTaskSO().products.size(), 0);
        }
    }

    // Ten entries a day for 200 days: only the rows in view (and the list's cache) get a delegate and a
    // row object; scrolling makes the next ones; a delete near the end takes that very entry.
    void rationDelegatesAreMadeAsTheyScrollIntoView() {
        PFCTaskVO d({}, {});
        const QDate today(2026, 3, 5);
        for (int day = 199; day >= 0; --day) {
            const QDate on = today.addDays(-day);
            for (int i = 0; i < 10; ++i) {
                ProductVO e(QStringLiteral("Блюдо %1").arg(d.products.size()), 100, 1, 1, 1, 100,
                            on.toString(QStringLiteral("dd.MM")));
                e.year = on.year();
                Diary::addToTotals(d, e, e.date, e.year);
                d.products.append(e);
            }
        }
        Shared::PFCTaskSO(d);
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_VERIFY(!LooksHarness::allNamed(look, "entryName").isEmpty());
        // The diary is read a page at a time from the newest back.
        const int rowsAtOpen = v->onProducts()->count();
        QVERIFY2(rowsAtOpen > 0 && rowsAtOpen < 2200, qPrintable(QString::number(rowsAtOpen)));
        const int madeAtOpen = v->onProducts()->madeCount();
        QVERIFY2(madeAtOpen > 0 && madeAtOpen < 60, qPrintable(QString::number(madeAtOpen)));
        QCOMPARE(LooksHarness::allNamed(look, "entryName").value(0)->property("text").toString(),
                 QStringLiteral("Блюдо 1999"));
        QCOMPARE(LooksHarness::allNamed(look, "dayKkal").value(0)->property("text").toString(),
                 QStringLiteral("1000 ккал"));

        QQuickItem* list = LooksHarness::find(look, "rationList");
        QVERIFY(list);
        // Each time the list reaches the end of what it has read, the next page follows.
        for (int k = 0; k < 100 && v->onProducts()->count() < 2200; ++k) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            looks->settle();
        }
        QCOMPARE(v->onProducts()->count(), 2200);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        looks->settle();
        QTRY_COMPARE(LooksHarness::allNamed(look, "entryName").last()->property("text").toString(),
                     QStringLiteral("Блюдо 0"));
        const int madeAtEnd = v->onProducts()->madeCount();
        QVERIFY2(madeAtEnd > madeAtOpen && madeAtEnd < 120, qPrintable(QString::number(madeAtEnd)));

        // The lowest item on screen: the oldest day's first entries, newest first within the day.
        const QList<QQuickItem*> names = LooksHarness::allNamed(look, "entryName");
        const QList<QQuickItem*> deletes = LooksHarness::allNamed(look, "deleteIcon");
        QCOMPARE(names.size(), deletes.size());
        const QString victim = names.last()->property("text").toString();
        looks->click(deletes.last());
        QStringList stored;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            stored << p.name;
        QCOMPARE(stored.size(), 1999);
        QVERIFY(!stored.contains(victim));
        QCOMPARE(stored.first(), QStringLiteral("Блюдо 1"));
        QCOMPARE(v->onProducts()->count(), 2199);
        QCOMPARE(Shared::PFCTaskSO().pfc.first().kkal, 900.0);
        // The oldest day's header now shows the day without the deleted entry.
        auto* oldest = qobject_cast<RationHeader*>(v->onProducts()->at(v->onProducts()->count() - 10));
        QVERIFY(oldest);
        QCOMPARE(oldest->text(), QStringLiteral("18 Августа:"));
        QCOMPARE(oldest->yearText(), QStringLiteral("2025"));
        QCOMPARE(oldest->kkalText(), QStringLiteral("900 ккал"));
    }

    // A long name wraps instead of being cut, and its row grows to hold it.
    void rationLongNameCanBeReadInFull() {
        const QString longName = QStringLiteral("Суп-пюре из тыквы с имбирём, сливками и поджаренными "
                                                "семечками по-домашнему, большая порция");
        Diary::add(ProductVO(longName, 320, 6, 18, 30, 400, "05.03"));
        Diary::add(Diary::waterEntry(250, "05.03"));
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(LooksHarness::allNamed(look, "entryName").size(), 2);
        QQuickItem* water = LooksHarness::allNamed(look, "entryName").value(0);
        QQuickItem* soup = LooksHarness::allNamed(look, "entryName").value(1);
        QCOMPARE(soup->property("text").toString(), longName);
        QVERIFY(soup->property("lineCount").toInt() > 1);
        QVERIFY(!soup->property("truncated").toBool());
        QCOMPARE(water->property("lineCount").toInt(), 1);
        // The water row is one compact line; the food row is taller than the least food row.
        QVERIFY(water->parentItem()->parentItem()->height() < 60);
        QVERIFY(soup->parentItem()->parentItem()->height() > 106);
    }

    // Names come from the workbook and from stored (also imported) diaries: outside text, shown as
    // written. As markup a "<br>" would break the line and an "<img>" would fetch an address.
    void rationNamesAreShownAsWritten() {
        const QString name = QStringLiteral("Хлеб<br><b>ржаной</b>");
        Diary::add(ProductVO(name, 104, 4, 0.7, 20.5, 60, "05.03"));
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(LooksHarness::allNamed(look, "entryName").size(), 1);
        QQuickItem* label = LooksHarness::allNamed(look, "entryName").value(0);
        QCOMPARE(label->property("text").toString(), name);
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void emptyRationLoads() {
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QVERIFY(load("MyRationView", v));
        QVERIFY(v->emptyList());
    }

    void waterAddButtonAddsAPortion() {
        Settings::setMaxDrunk(1800);
        auto* v = env->norvel->navigator()->push<WaterView>();
        QQuickItem* look = load("WaterView", v);
        QVERIFY(look);
        looks->click(LooksHarness::allNamed(look, "addButton").value(0));
        env->clock.advance(300);
        QCOMPARE(v->drunk(), 250);
        QCOMPARE(Shared::GameSO().waterTasks.value(0).drunk, 250);
    }

    void newProductNameIsTyped() {
        env->start();
        auto* v = env->norvel->navigator()->push<CreateNewProductView>();
        QQuickItem* look = load("CreateNewProductView", v);
        QVERIFY(look);
        QQuickItem* input = LooksHarness::allNamed(look, "nameInput").value(0);
        QVERIFY(input);
        input->forceActiveFocus();
        // What a soft keyboard hands over when a word is committed.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("Сырники & мёд"));
        QVERIFY(window->focusObject() == input);
        QCoreApplication::sendEvent(input, &commit);
        QCOMPARE(v->nameProduct(), QStringLiteral("Сырники & мёд"));
    }

    // Own products are listed under the form: the edit icon brings one into the form, where the save
    // button writes it back in its place; the delete icon takes one out of the own list.
    void ownProductsAreEditedAndRemovedByTaps() {
        env->start();
        Shared::addProductSO({ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03"),
                              ProductVO("Оладьи", 230, 6, 9, 30, 100, "05.03")});
        auto* v = env->norvel->navigator()->push<CreateNewProductView>();
        QQuickItem* look = load("CreateNewProductView", v);
        QVERIFY(look);
        QQuickItem* list = LooksHarness::allNamed(look, "ownList").value(0);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        looks->settle();
        QTRY_COMPARE(LooksHarness::allNamed(look, "ownEdit").size(), 2);
        looks->shot("own_list");
        looks->click(LooksHarness::allNamed(look, "ownEdit").value(1));
        QVERIFY(v->editing());
        QCOMPARE(v->nameProduct(), QStringLiteral("Оладьи"));
        looks->settle();
        QQuickItem* save = LooksHarness::allNamed(look, "saveButton").value(0);
        QVERIFY(save && save->isVisible());
        QVERIFY(LooksHarness::allNamed(look, "addButton").isEmpty()); // hidden while editing
        v->setNameProduct(QStringLiteral("Оладьи с яблоком"));
        looks->shot("own_editing");
        looks->click(save);
        env->clock.advance(300);
        QCOMPARE(Shared::addProductSO()[1].name, QStringLiteral("Оладьи с яблоком"));
        QVERIFY(!v->editing());
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        looks->settle();
        QTRY_COMPARE(LooksHarness::allNamed(look, "ownDelete").size(), 2);
        looks->click(LooksHarness::allNamed(look, "ownDelete").value(0));
        QCOMPARE(Shared::addProductSO().size(), 1);
        QCOMPARE(Shared::addProductSO()[0].name, QStringLiteral("Оладьи с яблоком"));
        QTRY_COMPARE(LooksHarness::allNamed(look, "ownDelete").size(), 1);
    }

    // Typing goes on past the 200 characters the server takes: the field keeps 200 and the line under
    // it says so; before that it counts.
    void newProductNameStopsAtTheServersLimit() {
        env->start();
        auto* v = env->norvel->navigator()->push<CreateNewProductView>();
        QQuickItem* look = load("CreateNewProductView", v);
        QVERIFY(look);
        QQuickItem* input = LooksHarness::allNamed(look, "nameInput").value(0);
        QQuickItem* hint = LooksHarness::find(look, "nameHint", false);
        QVERIFY(input && hint);
        input->forceActiveFocus();
        QCOMPARE(hint->opacity(), 1.0);
        for (int i = 0; i < 199; ++i)
            QTest::keyClick(window, Qt::Key_A);
        QCOMPARE(hint->property("text").toString(), QStringLiteral("199 из 200"));
        QInputMethodEvent paste;
        paste.setCommitString(QStringLiteral("бвгд"));
        QCoreApplication::sendEvent(input, &paste);
        QCOMPARE(input->property("text").toString(), QString(199, QLatin1Char('a')) + QStringLiteral("б"));
        QCOMPARE(v->nameProduct().size(), 200);
        QCOMPARE(hint->property("text").toString(), CreateNewProductView::NAME_LIMIT);
        QTest::keyClick(window, Qt::Key_Z);
        QCOMPARE(input->property("text").toString().size(), 200);
        QVERIFY(hint->isVisible());
        const QRectF box = hint->mapRectToScene(QRectF(0, 0, hint->width(), hint->height()));
        QVERIFY(box.right() <= window->width() && box.left() >= 0); // shown whole at 360 px
        QCOMPARE(hint->property("lineCount").toInt(), 1);           // the form under it does not move
        looks->shot(QStringLiteral("new-product-name-limit"));
    }
};

QTEST_MAIN(tst_DiaryLooks)
#include "tst_DiaryLooks.moc"
