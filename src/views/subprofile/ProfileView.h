/*
 * Declares the object that the profile panel's QML binds to. The controls are exposed as constant
 * pointers that report their own changes, while grams and water norm are computed on each read and
 * announced together by targetsChanged. Setters come in two layers: the plain ones only bring the
 * controls and members into line, and the AndSave ones call them and then store the result. Call
 * created() after construction, since the constructor puts no stored values on the controls.
 */
#pragma once
#include "model/Norms.h"
#include "views/items/WeightChart.h"
#include "vo/FPCConfigVO.h"
#include "vo/GameVO.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough for the pointers here, but moc needs the full types for the
// pointer properties, hence the Q_MOC_INCLUDE lines in the class.
class ButtonMD;
class NumericStepper;

// The profile panel: body parameters, gender, activity and how the daily norm is set. Every press and
// every arrow step stores at once; opening stores nothing.
class ProfileView : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    Q_MOC_INCLUDE("views/ui/NumericStepper.h")
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(NumericStepper* myWeight READ weightObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myHeight READ heightObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myAge READ ageObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myKKal READ kkalObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myFat READ fatObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myProt READ protObject CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myCarb READ carbObject CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* male READ maleObject CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* female READ femaleObject CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn00 READ btn00Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn01 READ btn01Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn02 READ btn02Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn03 READ btn03Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn10 READ btn10Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn11 READ btn11Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn12 READ btn12Object CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn13 READ btn13Object CONSTANT FINAL)
    // What the numbers in force give, shown read-only: grams of each nutrient and the water norm.
    Q_PROPERTY(int fatGrams READ fatGrams NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int protGrams READ protGrams NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int carbGrams READ carbGrams NOTIFY targetsChanged FINAL)
    Q_PROPERTY(int waterNorm READ waterNorm NOTIFY targetsChanged FINAL)
    // The weight's history, under the panel.
    Q_PROPERTY(WeightChart* weightChart READ weightChart CONSTANT FINAL)
public:
    static constexpr int HINT_DELAY_MS = 1000;

    explicit ProfileView(QObject* parent = nullptr);
    // The opening steps: title, first-run hint, the stored values on the controls.
    void created();

    void setGender(const QString& gender);
    void setActivity(double factor);
    // Needs the user as well as the config, because the preset types take their calories from the
    // user's parameters.
    void setFPC(const FPCConfigVO& config, const GameVO& user);
    void setGenderAndSave(const QString& gender);
    void setActivityAndSave(double factor);
    void setMyParamAndSave();
    void setFPCTypeAndSave(const QString& type);
    // which is "fat", "prot" or "carb"; with the default nothing is rebalanced and the current
    // numbers are just saved.
    void setFPCAndSave(const QString& which = QString());
    // Stores what the steppers show at this moment under the selected type, so setFPC has to come
    // first when the type or user has changed.
    void saveFPCData();

    // Created once in the constructor and never replaced, which is what lets their properties be
    // CONSTANT.
    NumericStepper *myWeight, *myHeight, *myAge, *myKKal, *myFat, *myProt, *myCarb;
    ButtonMD *male, *female;
    ButtonMD *btn00, *btn01, *btn02, *btn03;
    ButtonMD *btn10, *btn11, *btn12, *btn13;

    QString selectGender() const { return m_selectGender; }
    // Each gram getter recomputes the whole split from the steppers, so there is no cached value
    // to go stale.
    int fatGrams() const { return grams().fat; }
    int protGrams() const { return grams().protein; }
    int carbGrams() const { return grams().carbs; }
    int waterNorm() const;
    double selectActivity() const { return m_selectActivity; }
    QString selectFPCType() const { return m_selectFPCType; }
    WeightChart* weightChart() const { return m_weightChart; }

signals:
    // Must be emitted whenever an input of grams() or waterNorm() changes, or the bindings keep
    // old numbers.
    void targetsChanged();

private:
    WeightChart* m_weightChart;
    Norms::Grams grams() const;
    void storeUserValues();
    NumericStepper* weightObject() const;
    NumericStepper* heightObject() const;
    NumericStepper* ageObject() const;
    NumericStepper* kkalObject() const;
    NumericStepper* fatObject() const;
    NumericStepper* protObject() const;
    NumericStepper* carbObject() const;
    ButtonMD* maleObject() const;
    ButtonMD* femaleObject() const;
    ButtonMD* btn00Object() const;
    ButtonMD* btn01Object() const;
    ButtonMD* btn02Object() const;
    ButtonMD* btn03Object() const;
    ButtonMD* btn10Object() const;
    ButtonMD* btn11Object() const;
    ButtonMD* btn12Object() const;
    ButtonMD* btn13Object() const;

    // These three hold defaults until created() or a setter replaces them, so waterNorm() has an
    // activity factor even before loading.
    QString m_selectGender = GameVO::DEFAULT_GENDER;
    double m_selectActivity = GameVO::DEFAULT_ACTIVITY;
    QString m_selectFPCType = FPCConfigVO::STANDART;
};
