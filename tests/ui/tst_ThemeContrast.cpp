#include "LooksHarness.h"

#include <QColor>
#include <cmath>

namespace {
// WCAG 2.1 relative luminance of an sRGB colour.
double luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The text colours the looks put on each background, read from the Theme singleton itself.
class tst_ThemeContrast : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    QQuickItem* probe = nullptr;

    QColor theme(const char* name) {
        const QVariant v = probe->property("theme").value<QObject*>()->property(name);
        if (!v.isValid()) qWarning("Theme has no %s", name);
        return v.value<QColor>();
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        QVERIFY(looks->openWindow(100, 100));
        QObject subject;
        probe = looks->load("Item { property QtObject theme: Theme }", &subject);
        QVERIFY(probe);
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void theFixedColoursAreNamedWithTheirValues() {
        // The app's fixed colours are named once, with their values.
        QCOMPARE(theme("main"), QColor(0x8BC34A));
        QCOMPARE(theme("fpcWidget"), QColor(0x86D27B));
        QCOMPARE(theme("waterWidget"), QColor(0x3FD2E4));
        QCOMPARE(theme("selectMenuItem"), QColor(0x9E9D24));
        QCOMPARE(theme("menuSelected"), QColor(0xE5E4E2));
    }

    void textMeetsAA_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<double>("needed"); // 4.5 body text, 3 large or bold ≥ 18.67 px
        const double body = 4.5, large = 3.0;
        QTest::newRow("body on surface") << "textPrimary"
                                         << "surface" << body;
        QTest::newRow("body on background") << "textPrimary"
                                            << "background" << body;
        QTest::newRow("secondary on surface") << "textSecondary"
                                              << "surface" << body;
        QTest::newRow("secondary on background") << "textSecondary"
                                                 << "background" << body;
        QTest::newRow("hint on surface") << "textHint"
                                         << "surface" << body;
        QTest::newRow("hint on background") << "textHint"
                                            << "background" << body;
        QTest::newRow("hint on a pressed row") << "textHint"
                                               << "mainPale" << body;
        QTest::newRow("strong on surface") << "textStrong"
                                           << "surface" << body;
        QTest::newRow("header title, eat button") << "white"
                                                  << "mainStrong" << body;
        QTest::newRow("drink button") << "white"
                                      << "waterStrong" << body;
        QTest::newRow("section titles") << "mainStrong"
                                        << "surface" << body;
        QTest::newRow("fixed green label on a resting button") << "main"
                                                               << "mainDeep" << body;
        QTest::newRow("white label on a chosen button") << "white"
                                                        << "mainStrong" << body;
        QTest::newRow("ring numbers (30 px bold), calories") << "mainStrong"
                                                             << "background" << large;
        QTest::newRow("ring numbers (30 px bold), water") << "waterStrong"
                                                          << "background" << large;
        QTest::newRow("chosen menu entry on its fixed fill") << "textPrimary"
                                                             << "menuSelected" << body;
        QTest::newRow("toast") << "white"
                               << "toast" << body;
        QTest::newRow("water screen's text") << "textPrimary"
                                             << "waterPale" << body;
        QTest::newRow("statistics labels on days to come") << "textSecondary"
                                                           << "future" << body;
    }
    void textMeetsAA() {
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(double, needed);
        QColor fg = theme(text.toLatin1().constData());
        const QColor bg = theme(background.toLatin1().constData());
        // A translucent colour (the toast) is seen over the white surface.
        QColor seen = bg;
        if (bg.alphaF() < 1) {
            const double a = bg.alphaF();
            seen = QColor::fromRgbF(bg.redF() * a + (1 - a), bg.greenF() * a + (1 - a),
                                    bg.blueF() * a + (1 - a));
        }
        const double ratio = contrast(fg, seen);
        // 3:1 holds only for large text: bold at 14 pt (18.67 px) or more.
        if (needed < 4.5)
            QVERIFY(probe->property("theme").value<QObject*>()->property("fontHero").toInt() >= 19);
        QVERIFY2(ratio >= needed,
                 qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text, background).arg(ratio, 0, 'f', 2)));
    }
};

QTEST_MAIN(tst_ThemeContrast)
#include "tst_ThemeContrast.moc"
