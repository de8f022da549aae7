#include "SkinSettings.h"
#include "TestEnv.h"
#include "utils/GUIKit.h"

#include <QtTest>

class tst_GUIKit : public QObject {
    Q_OBJECT
private slots:
    // The first call of a run gives the palette's second colour, then they run in order and wrap.
    void paletteInTurn() {
        TestEnv env;
        QList<quint32> got;
        for (int i = 0; i < 7; ++i)
            got << GUIKit::randomColor();
        QCOMPARE(got, (QList<quint32>{0xB2B7E2, 0xBDE2B2, 0xE2DFB2, 0xB2D1E2, 0xE2C7B2, 0xE2B6B2, 0xB2B7E2}));
        QCOMPARE(SkinSettings::colorIndex, 1);
    }
};

QTEST_GUILESS_MAIN(tst_GUIKit)
#include "tst_GUIKit.moc"
