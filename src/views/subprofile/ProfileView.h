#pragma once
#include "model/Norms.h"
#include "views/items/WeightChart.h"
#include "vo/FPCConfigVO.h"
#include "vo/GameVO.h"

#include <QObject>
#include <QString>

class ButtonMD;
class NumericStepper;

// The profile panel: body parameters, gender, activity and how the daily norm is set. Every press and
// every arrow step stores at once; opening stores nothing.
class ProfileView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* myWeight READ weightObject CONSTANT)
    Q_PROPERTY(QObject* myHeight READ heightObject CONSTANT)
    Q_PROPERTY(QObject* myAge READ ageObject CONSTANT)
    Q_PROPERTY(QObject* myKKal READ kkalObject CONSTANT)
    Q_PROPERTY(QObject* myFat READ fatObject CONSTANT)
    Q_PROPERTY(QObject* myProt READ protObject CONSTANT)
    Q_PROPERTY(QObject* myCarb READ carbObject CONSTANT)
    Q_PROPERTY(QObject* male READ maleObject CONSTANT)
    Q_PROPERTY(QObject* female READ femaleObject CONSTANT)
    Q_PROPERTY(QObject* btn00 READ btn00Object CONSTANT)
    Q_PROPERTY(QObject* btn01 READ btn01Object CONSTANT)
    Q_PROPERTY(QObject* btn02 READ btn02Object CONSTANT)
    Q_PROPERTY(QObject* btn03 READ btn03Object CONSTANT)
    Q_PROPERTY(QObject* btn10 READ btn10Object CONSTANT)
    Q_PROPERTY(QObject* btn11 READ btn11Object CONSTANT)
    Q_PROPERTY(QObject* btn12 READ btn12Object CONSTANT)
    Q_PROPERTY(QObject* btn13 READ btn13Object CONSTANT)
    // What the numbers in force give, shown read-only: grams of each nutrient and the water norm.
    Q_PROPERTY(int fatGrams READ fatGrams NOTIFY targetsChanged)
    Q_PROPERTY(int protGrams READ protGrams NOTIFY targetsChanged)
    Q_PROPERTY(int carbGrams READ carbGrams NOTIFY targetsChanged)
    Q_PROPERTY(int waterNorm READ waterNorm NOTIFY targetsChanged)
    // The weight's history, under the panel.
    Q_PROPERTY(WeightChart* weightChart READ weightChart CONSTANT)
public:
    static constexpr int HINT_DELAY_MS = 1000;

    explicit ProfileView(QObject* parent = nullptr);
    // The opening steps: title, first-run hint, the stored values on the controls.
    void created();

    void setGender(const QString& gender);
    void setActivity(double factor);
    void setFPC(const FPCConfigVO& config, const GameVO& user);
    void setGenderAndSave(const QString& gender);
    void setActivityAndSave(double factor);
    void setMyParamAndSave();
    void setFPCTypeAndSave(const QString& type);
    void setFPCAndSave(const QString& which = QString());
    void saveFPCData();

    NumericStepper *myWeight, *myHeight, *myAge, *myKKal, *myFat, *myProt, *myCarb;
    ButtonMD *male, *female;
    ButtonMD *btn00, *btn01, *btn02, *btn03;
    ButtonMD *btn10, *btn11, *btn12, *btn13;

    QString selectGender() const { return m_selectGender; }
    int fatGrams() const { return grams().fat; }
    int protGrams() const { return grams().protein; }
    int carbGrams() const { return grams().carbs; }
    int waterNorm() const;
    double selectActivity() const { return m_selectActivity; }
    QString selectFPCType() const { return m_selectFPCType; }
    WeightChart* weightChart() const { return m_weightChart; }

signals:
    void targetsChanged();

private:
    WeightChart* m_weightChart;
    Norms::Grams grams() const;
    void storeUserValues();
    QObject* weightObject() const;
    QObject* heightObject() const;
    QObject* ageObject() const;
    QObject* kkalObject() const;
    QObject* fatObject() const;
    QObject* protObject() const;
    QObject* carbObject() const;
    QObject* maleObject() const;
    QObject* femaleObject() const;
    QObject* btn00Object() const;
    QObject* btn01Object() const;
    QObject* btn02Object() const;
    QObject* btn03Object() const;
    QObject* btn10Object() const;
    QObject* btn11Object() const;
    QObject* btn12Object() const;
    QObject* btn13Object() const;

    QString m_selectGender = GameVO::DEFAULT_GENDER;
    double m_selectActivity = GameVO::DEFAULT_ACTIVITY;
    QString m_selectFPCType = FPCConfigVO::STANDART;
};
