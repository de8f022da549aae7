#pragma once
#include "animation/TextAnimation.h"
#include "vo/FPCConfigVO.h"
#include "vo/GameVO.h"
#include "vo/PFCTaskVO.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Drawing;

// The tracker's progress panel: today's calories, fat, protein, carbohydrate and water against the
// norms, with a calories ring and a water ring. It keeps only its four targets between updates.
class PFCWidget : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("utils/Drawing.h")
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(int kkal READ kkal NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int fat READ fat NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int proteins READ proteins NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int carbs READ carbs NOTIFY targetsChanged FINAL)
    Q_PROPERTY(TextLabel* kNL READ kNLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* fNL READ fNLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* pNL READ pNLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* cNL READ cNLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* wNL READ wNLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* kDL READ kDLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* fDL READ fDLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* pDL READ pDLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* cDL READ cDLObject CONSTANT FINAL)
    Q_PROPERTY(TextLabel* wDL READ wDLObject CONSTANT FINAL)
    Q_PROPERTY(QString forkLabel READ forkLabel NOTIFY captionsChanged FINAL)
    Q_PROPERTY(QString waterLabel READ waterLabel NOTIFY captionsChanged FINAL)
    Q_PROPERTY(Drawing* kkalProgress READ kkalProgress CONSTANT FINAL)
    Q_PROPERTY(Drawing* waterProgress READ waterProgress CONSTANT FINAL)
    Q_PROPERTY(Drawing* kkalBackground READ kkalBackground CONSTANT FINAL)
    Q_PROPERTY(Drawing* waterBackground READ waterBackground CONSTANT FINAL)
public:
    static constexpr quint32 KKAL_BACKGROUND_COLOR = 0xBBBBBB;
    static constexpr quint32 WATER_BACKGROUND_COLOR = 0xCCCCCC;

    explicit PFCWidget(QObject* parent = nullptr);

    // The first drawing, once the widget exists.
    void created();
    Q_INVOKABLE void pfckkal();
    void updateKkal(bool redraw = false);
    void updateWater(bool redraw = false);
    // Catches up with what other screens changed; called whenever the widget is about to show.
    Q_INVOKABLE void refresh();

    Q_INVOKABLE void openWater();
    Q_INVOKABLE void openAddEaten();

    int kkal() const { return m_kkal; }
    int fat() const { return m_fat; }
    int proteins() const { return m_proteins; }
    int carbs() const { return m_carbs; }
    QString forkLabel() const { return m_forkLabel; }
    QString waterLabel() const { return m_waterLabel; }

    // The ring surfaces of the art: "circle" holds the progress arcs, "circle2" the grey full rings.
    Drawing* kkalProgress() const { return m_kkalProgress; }       // circle.circle1.progressValue
    Drawing* waterProgress() const { return m_waterProgress; }     // circle.circle2.progressValue
    Drawing* kkalBackground() const { return m_kkalBackground; }   // circle2.circle1.progressValue
    Drawing* waterBackground() const { return m_waterBackground; } // circle2.circle2.progressValue

    TextLabel kNL, fNL, pNL, cNL, wNL;
    TextLabel kDL, fDL, pDL, cDL, wDL;

    // Where every update reads its records; a test may make a read fail.
    std::function<GameVO()> readGame;
    std::function<FPCConfigVO()> readConfig;
    std::function<PFCTaskVO()> readDiary;

signals:
    void targetsChanged();
    void captionsChanged();

private:
    TextLabel* kNLObject() { return &kNL; }
    TextLabel* fNLObject() { return &fNL; }
    TextLabel* pNLObject() { return &pNL; }
    TextLabel* cNLObject() { return &cNL; }
    TextLabel* wNLObject() { return &wNL; }
    TextLabel* kDLObject() { return &kDL; }
    TextLabel* fDLObject() { return &fDL; }
    TextLabel* pDLObject() { return &pDL; }
    TextLabel* cDLObject() { return &cDL; }
    TextLabel* wDLObject() { return &wDL; }

    int m_kkal = 0;
    int m_fat = 0;
    int m_proteins = 0;
    int m_carbs = 0;
    QString m_forkLabel;
    QString m_waterLabel;
    Drawing* m_kkalProgress;
    Drawing* m_waterProgress;
    Drawing* m_kkalBackground;
    Drawing* m_waterBackground;
};
