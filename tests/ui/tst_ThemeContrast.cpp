/*
 * Reads colours by name from the live Theme object, through a small QML probe item, and computes
 * how well they contrast in the light and the dark palette. init() loads the probe, and each test
 * then calls SkinSettings::setTheme before its first theme() call, because theme() returns
 * whatever the current palette holds. pairs() supplies the combinations as names with the ratio
 * each needs. Other tests pin the fixed colours and check that the palette really switches.
 */
#include "LooksHarness.h"

#include "SkinSettings.h"

#include <QColor>
#include <cmath>

namespace {
// WCAG 2.1 relative luminance of an sRGB colour.
double luminance(const QColor& c) {
    // Undoes the sRGB curve for one channel in the range 0 to 1, with a straight segment near
    // black. A mid grey channel of 0.502 becomes about 0.216. Alpha plays no part, so a
    // translucent colour must be blended before it gets here.
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
// The order of the arguments doesn't matter, as the lighter colour goes on top. White and black
// give 1.05 / 0.05 = 21, and two equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The text colours the looks put on each background, read from the Theme singleton itself.
class tst_ThemeContrast : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // Item whose theme property holds the Theme singleton, which lets C++ read its values by name.
    // It is valid only between init() and cleanup().
    QQuickItem* probe = nullptr;

    // Looks the property up at each call, so the result follows a theme switch. An unknown name
    // gives a warning and an invalid QColor.
    QColor theme(const char* name) {
        const QVariant v = probe->property("theme").value<QObject*>()->property(name);
        if (!v.isValid()) qWarning("Theme has no %s", name);
        return v.value<QColor>();
    }

    // Adds one row per combination for the given theme. Qt Test runs a data function before
    // init(), when no probe is loaded, so the rows carry colour names and the test resolves them
    // later. Names used here must match Theme's properties exactly.
    static void pairs(const QString& choice, double body, double large) {
        struct Row {
            const char* name;
            const char* text;
            const char* background;
            double needed;
        };
        const Row rows[] = {
            {"body on surface", "textPrimary", "surface", body},
            {"body on background", "textPrimary", "background", body},
            {"secondary on surface", "textSecondary", "surface", body},
            {"secondary on background", "textSecondary", "background", body},
            {"hint on surface", "textHint", "surface", body},
            {"hint on background", "textHint", "background", body},
            {"hint on a pressed row", "textHint", "mainPale", body},
            {"strong on surface", "textStrong", "surface", body},
            {"header title, eat button", "white", "mainStrong", body},
            {"drink button", "white", "waterStrong", body},
            {"section titles", "mainText", "surface", body},
            {"fixed green label on a resting button", "main", "mainDeep", body},
            {"white label on a chosen button", "white", "mainStrong", body},
            {"ring numbers (30 px bold), calories", "mainText", "background", large},
            {"ring numbers (30 px bold), water", "waterText", "background", large},
            {"water ring numbers on the page, as body text", "waterText", "surface", body},
            {"toast", "white", "toast", body},
            {"water screen's text", "textPrimary", "waterPale", body},
            {"statistics labels on days to come", "textSecondary", "future", body},
            {"green text on the page", "mainText", "background", body},
            {"green text on a pressed row", "mainText", "mainPale", body},
            {"menu entry on its fixed fill", "textOnFixed", "white", body},
            {"chosen menu entry on its fixed fill", "textOnFixed", "menuSelected", body},
            {"body on a chosen option's fill", "white", "mainChosen", body},
            {"body on a pressed control", "textPrimary", "mainSoft", body},
        };
        // The theme's name leads each row's name, so the same pair stays distinct in both themes.
        // The values must follow the order of the columns in textMeetsAA_data().
        for (const Row& r : rows)
            QTest::addRow("%s, %s", qPrintable(choice), r.name)
                << choice << r.text << r.background << r.needed;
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

    void theFixedColoursAreNamedWithTheirValues_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("light") << SkinSettings::THEME_LIGHT;
        QTest::newRow("dark") << SkinSettings::THEME_DARK;
    }
    void theFixedColoursAreNamedWithTheirValues() {
        // The app's fixed colours are named once, with their values, the same in either theme.
        QFETCH(QString, choice);
        SkinSettings::setTheme(choice);
        // Proves that the switch took effect. As the colours below are equal in both themes, they
        // would pass even if the theme had not changed.
        QCOMPARE(probe->property("theme").value<QObject*>()->property("dark").toBool(),
                 choice == SkinSettings::THEME_DARK);
        // QColor built from a plain RGB number is opaque, so a translucent colour with the same
        // RGB would fail too.
        QCOMPARE(theme("main"), QColor(0x8BC34A));
        QCOMPARE(theme("fpcWidget"), QColor(0x86D27B));
        QCOMPARE(theme("waterWidget"), QColor(0x3FD2E4));
        QCOMPARE(theme("selectMenuItem"), QColor(0x9E9D24));
        QCOMPARE(theme("menuSelected"), QColor(0xE5E4E2));
        QCOMPARE(theme("white"), QColor(0xFFFFFF));
        QCOMPARE(theme("mainStrong"), QColor(0x33691E)); // the header band under its white title
    }

    void theDarkPaletteIsDark() {
        // Light pages with dark text, then dark pages with light text: the palette really switches.
        for (const bool dark : {false, true}) {
            SkinSettings::setTheme(dark ? SkinSettings::THEME_DARK : SkinSettings::THEME_LIGHT);
            // Comparing with dark tests both directions: a dark page must be below 0.05 and a
            // light page must not be. A grey of 63 per channel comes to about 0.0497 and counts as
            // dark; 64 comes to about 0.051 and doesn't.
            for (const char* page : {"surface", "background"})
                QVERIFY2((luminance(theme(page)) < 0.05) == dark, page);
            QVERIFY((luminance(theme("textPrimary")) > 0.5) == dark);
        }
    }

    void textMeetsAA_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<double>("needed"); // 4.5 body text, 3 large or bold ≥ 18.67 px
        const double body = 4.5, large = 3.0;
        // The 25 pairs are added once per theme, 50 rows in all.
        for (const QString& choice : {SkinSettings::THEME_LIGHT, SkinSettings::THEME_DARK})
            pairs(choice, body, large);
    }
    void textMeetsAA() {
        QFETCH(QString, choice);
        SkinSettings::setTheme(choice);
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(double, needed);
        QColor fg = theme(text.toLatin1().constData());
        const QColor bg = theme(background.toLatin1().constData());
        // A translucent colour (the toast) is seen over the theme's surface.
        QColor seen = bg;
        if (bg.alphaF() < 1) {
            // Each channel is mixed by the background's alpha: 0.2 at alpha 0.8 over a white
            // surface is seen as 0.2 · 0.8 + 1 · 0.2 = 0.36. The surface comes from the same theme
            // as the background.
            const double a = bg.alphaF();
            const QColor under = theme("surface");
            seen = QColor::fromRgbF(bg.redF() * a + under.redF() * (1 - a),
                                    bg.greenF() * a + under.greenF() * (1 - a),
                                    bg.blueF() * a + under.blueF() * (1 - a));
        }
        const double ratio = contrast(fg, seen);
        // 3:1 holds only for large text: bold at 14 pt (18.67 px) or more.
        if (needed < 4.5)
            QVERIFY(probe->property("theme").value<QObject*>()->property("fontHero").toInt() >= 19);
        // The comparison uses the unrounded ratio and only the message rounds it, so 4.496 fails
        // against 4.5 although it prints as 4.50:1.
        QVERIFY2(ratio >= needed,
                 qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text, background).arg(ratio, 0, 'f', 2)));
    }
};

QTEST_MAIN(tst_ThemeContrast)
#include "tst_ThemeContrast.moc"
