#include "SkinSettings.h"
#include "TestEnv.h"
#include "views/skins/MyButton.h"
#include "views/skins/MyButtonRevert.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/ButtonMDDialog.h"
#include "views/ui/MyCoolButton.h"
#include "views/ui/NumericStepper.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type >= QtWarningMsg) g_warnings << msg;
    if (g_previous) g_previous(type, ctx, msg);
}
} // namespace

// The control looks load cleanly and hand taps, with their coordinates, to their objects.
class tst_Controls : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::vector<std::unique_ptr<QObject>> objects; // outlive the looks that show them

    template <class T> T* make() {
        objects.push_back(std::make_unique<T>());
        return static_cast<T*>(objects.back().get());
    }

    QQuickItem* load(const QByteArray& qml, QObject* view) {
        // Each look gets its own context, so a later load does not rebind an earlier one.
        auto* ctx = new QQmlContext(engine->rootContext(), window.get());
        ctx->setContextProperty(QStringLiteral("control"), view);
        QQmlComponent c(engine.get());
        c.setData("import QtQuick\nimport NorvelApp\n" + qml,
                  QUrl(QStringLiteral("qrc:/NorvelApp/test.qml")));
        auto* item = qobject_cast<QQuickItem*>(c.create(ctx));
        if (!item) qWarning() << c.errors();
        if (item) {
            item->setParentItem(window->contentItem());
            item->setParent(window.get());
        }
        return item;
    }

private slots:
    void init() {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(handler);
        env = std::make_unique<TestEnv>();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        engine.reset();
        objects.clear();
        env.reset();
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void buttonLookForwardsTapsWithCoordinates() {
        ButtonMD& b = *make<ButtonMD>();
        b.setText(QStringLiteral("Мужской"));
        b.setParam(QStringLiteral("male"));
        std::vector<std::optional<QString>> calls;
        b.clickFunction = [&](std::optional<QString> p) { calls.push_back(p); };
        QQuickItem* item = load("ButtonMD { view: control; width: 120; height: 44 }", &b);
        QVERIFY(item);
        QCOMPARE(b.width(), 120.0);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 30));
        QVERIFY(b.animating());
        QCOMPARE(b.centerH(), 40); // 100 − 60
        QCOMPARE(b.centerV(), 8);  // 30 − 22
        QVERIFY(calls.empty());
        env->clock.advance(300);
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0], std::optional<QString>(QStringLiteral("male")));
    }

    void everyControlLookLoads() {
        QVERIFY(load("ButtonMDDialog { view: control }", make<ButtonMDDialog>()));
        QVERIFY(load("MyCoolButton { view: control }", make<MyCoolButton>()));
        QVERIFY(load("NumericStepper { view: control; y: 100 }", make<NumericStepper>()));
        QVERIFY(load("MyButton { view: control }", make<MyButton>()));
        QVERIFY(load("MyButtonRevert { view: control }", make<MyButtonRevert>()));
    }

    void stepperArrowsStepWhileHeld() {
        NumericStepper& s = *make<NumericStepper>();
        s.setMaximum(300);
        s.setSnapInterval(1);
        s.setValue(56);
        int calls = 0;
        s.updateFunction = [&](std::optional<QString>) { ++calls; };
        QQuickItem* item = load("NumericStepper { view: control; width: 220 }", &s);
        QVERIFY(item);
        // The up arrow is the right-hand 48 px of the row under the caption.
        const QPoint up(220 - 24, int(item->height()) - 24);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, up);
        QCOMPARE(s.value(), 57.0);
        env->clock.advance(550);
        QCOMPARE(s.value(), 59.0);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, up);
        QVERIFY(!s.repeating());
        QCOMPARE(calls, 3);
        QCOMPARE(s.incBtn()->rippleWidth(), 0);
    }

    void focusingTheFieldPutsTheCaretAtTheEnd() {
        NumericStepper& s = *make<NumericStepper>();
        s.setValue(123.5);
        QQuickItem* item = load("NumericStepper { view: control; width: 220 }", &s);
        QVERIFY(item);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        // A press at the start of the text would leave the caret there.
        const QPointF start = field->mapToScene(QPointF(2, field->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, start.toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        QTRY_COMPARE(field->property("cursorPosition").toInt(), 5);
        QCOMPARE(field->property("selectionStart").toInt(), 5);
        QCOMPARE(field->property("selectionEnd").toInt(), 5);
    }

    void typingInTheFieldSetsTheValueWithoutACallback() {
        NumericStepper& s = *make<NumericStepper>();
        s.setValue(56);
        int calls = 0;
        s.updateFunction = [&](std::optional<QString>) { ++calls; };
        QQuickItem* item = load("NumericStepper { view: control; width: 220 }", &s);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          field->mapToScene(QPointF(field->width() / 2, 10)).toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_End);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        QCOMPARE(s.value(), 5.0);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        QCOMPARE(s.value(), 5.0); // an empty field leaves the value
        QTest::keyClick(window.get(), Qt::Key_7);
        QTest::keyClick(window.get(), Qt::Key_2);
        QCOMPARE(s.value(), 72.0);
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(tst_Controls)
#include "tst_Controls.moc"
