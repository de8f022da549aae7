#include "LooksHarness.h"
#include "model/Diary.h"
#include "views/CreateNewProductView.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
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
};

QTEST_MAIN(tst_DiaryLooks)
#include "tst_DiaryLooks.moc"
