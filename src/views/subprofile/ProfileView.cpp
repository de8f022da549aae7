/*
 * Builds the profile controls, fills them from the stored user and norm settings, and writes
 * changes back as they are made. A control's callback leads to one of the AndSave methods. For a
 * body parameter, gender or activity the order is fixed: hand the user values over, read the
 * stored user back, let setFPC put calories and percents on the steppers, then let saveFPCData
 * store what the steppers show. The steppers are thus the working copy of the norm, while gender,
 * activity and norm type are held in members.
 */
#include "ProfileView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/GameModel.h"
#include "model/Norms.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

namespace {
// arg is the tag handed to updateFunction later. The percent steppers use it to tell which share
// was moved; the others leave it empty.
NumericStepper* stepper(QObject* parent, const QString& caption, double min, double max, double step,
                        int chars, const QString& arg = QString()) {
    auto* s = new NumericStepper(parent);
    s->setText(caption);
    s->setMinimum(min);
    s->setMaximum(max);
    s->setSnapInterval(step);
    s->setMaxChars(chars);
    s->setArg(arg);
    return s;
}

// param comes back as the argument of clickFunction, so one handler can serve a whole group of
// buttons.
ButtonMD* button(QObject* parent, const QString& caption, const QString& param) {
    auto* b = new ButtonMD(parent);
    b->setText(caption);
    b->setParam(param);
    return b;
}

QString factorText(double f) {
    return QString::number(f, 'g', 6);
}
} // namespace

ProfileView::ProfileView(QObject* parent) : QObject(parent), m_weightChart(new WeightChart(this)) {
    myWeight = stepper(this, QStringLiteral("Вес, кг"), 30, 250, 1, 3);
    myHeight = stepper(this, QStringLiteral("Рост, см"), 100, 250, 1, 3);
    myAge = stepper(this, QStringLiteral("Возраст, лет"), 10, 100, 1, 3);
    myKKal = stepper(this, QStringLiteral("Калорийность, ккал в день"), 500, 9990, 10, 6);
    myFat = stepper(this, QStringLiteral("Жиры, %"), 0, 100, 1, 3, QStringLiteral("fat"));
    myProt = stepper(this, QStringLiteral("Белки, %"), 0, 100, 1, 3, QStringLiteral("prot"));
    myCarb = stepper(this, QStringLiteral("Углеводы, %"), 0, 100, 1, 3, QStringLiteral("carb"));

    male = button(this, QStringLiteral("Мужчина"), GameVO::DEFAULT_MALE);
    female = button(this, QStringLiteral("Женщина"), GameVO::DEFAULT_FEMALE);
    btn00 = button(this, QStringLiteral("Минимальная"), factorText(GameVO::ACTIVITY_1));
    btn01 = button(this, QStringLiteral("Лёгкая"), factorText(GameVO::ACTIVITY_2));
    btn02 = button(this, QStringLiteral("Средняя"), factorText(GameVO::ACTIVITY_3));
    btn03 = button(this, QStringLiteral("Высокая"), factorText(GameVO::ACTIVITY_4));
    btn10 = button(this, QStringLiteral("Норма"), FPCConfigVO::STANDART);
    btn11 = button(this, QStringLiteral("Похудение"), FPCConfigVO::SLIMMING);
    btn12 = button(this, QStringLiteral("Набор массы"), FPCConfigVO::GROWFAT);
    btn13 = button(this, QStringLiteral("Вручную"), FPCConfigVO::MANUAL);
    // Height and age are left out because neither grams() nor waterNorm() reads them; they act on
    // the grams through the calories that setFPC puts on myKKal.
    for (NumericStepper* s : {myWeight, myKKal, myFat, myProt, myCarb})
        connect(s, &NumericStepper::valueChanged, this, &ProfileView::targetsChanged);

    for (ButtonMD* b : {male, female})
        b->clickFunction = [this](std::optional<QString> p) { setGenderAndSave(p.value_or(QString())); };
    for (ButtonMD* b : {btn00, btn01, btn02, btn03})
        b->clickFunction = [this](std::optional<QString> p) {
            setActivityAndSave(p.value_or(QString()).toDouble());
        };
    for (ButtonMD* b : {btn10, btn11, btn12, btn13})
        b->clickFunction = [this](std::optional<QString> p) { setFPCTypeAndSave(p.value_or(QString())); };
    for (NumericStepper* s : {myWeight, myHeight, myAge})
        s->updateFunction = [this](std::optional<QString>) { setMyParamAndSave(); };
    // The calorie stepper has no tag, so its step skips the rebalancing in setFPCAndSave and goes
    // straight to saving.
    for (NumericStepper* s : {myKKal, myFat, myProt, myCarb})
        s->updateFunction = [this](std::optional<QString> which) {
            setFPCAndSave(which.value_or(QString()));
        };
}

void ProfileView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Профайл"));
    Norvel::backCounter = 0;

    if (Shared::FirstRunSO().firstRunProfile) {
        Platform::scheduler().after(HINT_DELAY_MS, [] {
            Message::toast(Message::FirstRunProfile, true);
            // Read again when the delay is over, so that flags changed meanwhile are not
            // overwritten by an older copy. The lambda captures nothing and does not need the view
            // to be alive.
            FirstRunVO f = Shared::FirstRunSO();
            f.firstRun = false;
            f.firstRunProfile = false;
            Shared::FirstRunSO(f);
        });
    }

    const GameVO user = Shared::GameSO();
    myAge->setValue(user.myAge);
    myHeight->setValue(user.myHeight);
    myWeight->setValue(user.myWeight);
    setGender(user.myGender);
    setActivity(user.myActivity2);
    // For a preset type the calories are worked out afresh from this user; the stored numbers
    // count only for the manual type.
    setFPC(Shared::FPCConfigSO(), user);
    m_weightChart->load();
}

// Cuts the calories to a whole number before the split, as saveFPCData does, so the grams shown
// agree with the grams stored.
Norms::Grams ProfileView::grams() const {
    return Norms::grams(Shared::cutToInt(myKKal->value()), myFat->value(), myProt->value(), myCarb->value());
}

int ProfileView::waterNorm() const {
    return Norms::waterNorm(myWeight->value(), m_selectActivity);
}

// Only the member and the two buttons change here. Any text other than DEFAULT_MALE, an empty one
// included, selects female.
void ProfileView::setGender(const QString& gender) {
    m_selectGender = gender;
    male->setEnabled(true);
    female->setEnabled(true);
    if (gender == GameVO::DEFAULT_MALE)
        male->setEnabled(false);
    else
        female->setEnabled(false);
}

void ProfileView::setActivity(double factor) {
    m_selectActivity = factor;
    // Activity has no stepper whose valueChanged could report it, yet waterNorm() depends on it.
    // The member must be set before this signal, because listeners read the new norm in response.
    emit targetsChanged();
    const std::pair<ButtonMD*, double> options[] = {{btn00, GameVO::ACTIVITY_1},
                                                    {btn01, GameVO::ACTIVITY_2},
                                                    {btn02, GameVO::ACTIVITY_3},
                                                    {btn03, GameVO::ACTIVITY_4}};
    for (const auto& [b, f] : options)
        b->setEnabled(true);
    // The comparison is exact: a factor equal to none of the four leaves every button enabled, so
    // no option appears chosen.
    for (const auto& [b, f] : options)
        if (f == factor) b->setEnabled(false);
}

// Shows a norm without storing it: marks the type's button and puts calories and percents on the
// steppers. Presets derive the calories from the user; an unknown type leaves the numbers alone
// and no button marked.
void ProfileView::setFPC(const FPCConfigVO& config, const GameVO& user) {
    m_selectFPCType = config.type;
    for (ButtonMD* b : {btn10, btn11, btn12, btn13})
        b->setEnabled(true);
    const int k = Norms::calorieBase(user);
    auto put = [this](double kcal, double fat, double prot, double carb) {
        myKKal->setValue(kcal);
        myFat->setValue(fat);
        myProt->setValue(prot);
        myCarb->setValue(carb);
    };
    if (config.type == FPCConfigVO::STANDART) {
        btn10->setEnabled(false);
        put(k, 20, 30, 50);
    } else if (config.type == FPCConfigVO::SLIMMING) {
        btn11->setEnabled(false);
        // With a base of 2000 this asks for 1600 kcal, split 30/30/40. Each preset's percents, in
        // the order fat, protein, carbohydrate, add up to 100.
        put(k * 0.8, 30, 30, 40);
    } else if (config.type == FPCConfigVO::GROWFAT) {
        btn12->setEnabled(false);
        put(k * 0.8, 20, 50, 30);
    } else if (config.type == FPCConfigVO::MANUAL) {
        btn13->setEnabled(false);
        // Zero calories mean that no numbers have been stored yet, so the steppers keep what they
        // show and manual editing starts from there.
        if (config.kkal != 0) put(config.kkal, config.fatProc, config.protaineProc, config.carbsProc);
    }
}

// Callers read GameSO only after this returns, so that the norm is worked out from the new values.
// The gender and activity members must therefore be set first.
void ProfileView::storeUserValues() {
    GameModel::current().userParam(m_selectActivity, Shared::cutToInt(myWeight->value()),
                                   Shared::cutToInt(myHeight->value()), Shared::cutToInt(myAge->value()),
                                   m_selectGender);
    // Reloaded after the values are handed over, so the chart can take in a changed weight.
    m_weightChart->load();
}

void ProfileView::setGenderAndSave(const QString& gender) {
    const Shared::Transaction change; // the user values and the norm land together
    setGender(gender);
    storeUserValues();
    setFPC(Shared::FPCConfigSO(), Shared::GameSO());
    saveFPCData();
}

void ProfileView::setActivityAndSave(double factor) {
    const Shared::Transaction change;
    setActivity(factor);
    storeUserValues();
    setFPC(Shared::FPCConfigSO(), Shared::GameSO());
    saveFPCData();
}

void ProfileView::setMyParamAndSave() {
    const Shared::Transaction change;
    storeUserValues();
    // WaterView caps the day's total at this stored setting, so it has to follow the weight.
    Settings::setMaxDrunk(Norms::waterNorm(myWeight->value(), m_selectActivity));
    setFPC(Shared::FPCConfigSO(), Shared::GameSO());
    saveFPCData();
}

// Changes the type on a copy of the stored config, so a switch to manual picks up the calories and
// percents saved last, even those a preset produced.
void ProfileView::setFPCTypeAndSave(const QString& type) {
    FPCConfigVO c = Shared::FPCConfigSO();
    c.type = type;
    setFPC(c, Shared::GameSO());
    saveFPCData();
}

// Rebalances after one share has moved: the moved one stays, a second takes up the difference, and
// the third gives way only when the second runs out. The pairs run fat to protein, protein to
// carbohydrate, carbohydrate to fat.
void ProfileView::setFPCAndSave(const QString& which) {
    const double fat = myFat->value();
    const double prot = myProt->value();
    const double carb = myCarb->value();
    // The three percents always sum to 100.
    if (which == QLatin1String("fat")) {
        // Fat 60 with carbohydrate 50 would need protein -10, so carbohydrate drops to 40 and
        // protein becomes 0. Fat 30 with carbohydrate 50 simply gives protein 20.
        myProt->setValue(100 - fat - carb);
        if (myProt->value() <= 0) {
            myCarb->setValue(100 - fat);
            myProt->setValue(0);
        }
    } else if (which == QLatin1String("prot")) {
        myCarb->setValue(100 - fat - prot);
        if (myCarb->value() <= 0) {
            myFat->setValue(100 - prot);
            myCarb->setValue(0);
        }
    } else if (which == QLatin1String("carb")) {
        myFat->setValue(100 - prot - carb);
        if (myFat->value() <= 0) {
            myProt->setValue(100 - carb);
            myFat->setValue(0);
        }
    }
    saveFPCData();
}

void ProfileView::saveFPCData() {
    const int k = Shared::cutToInt(myKKal->value());
    const double fatP = myFat->value();
    const double protP = myProt->value();
    const double carbP = myCarb->value();
    const Norms::Grams g = Norms::grams(k, fatP, protP, carbP);
    // After the type and calories the arguments alternate grams and percent for fat, protein and
    // carbohydrate. All are plain ints, so a swapped pair would still compile.
    Shared::FPCConfigSO(FPCConfigVO(m_selectFPCType, k, g.fat, Shared::cutToInt(fatP), g.protein,
                                    Shared::cutToInt(protP), g.carbs, Shared::cutToInt(carbP)));
}

NumericStepper* ProfileView::weightObject() const {
    return myWeight;
}
NumericStepper* ProfileView::heightObject() const {
    return myHeight;
}
NumericStepper* ProfileView::ageObject() const {
    return myAge;
}
NumericStepper* ProfileView::kkalObject() const {
    return myKKal;
}
NumericStepper* ProfileView::fatObject() const {
    return myFat;
}
NumericStepper* ProfileView::protObject() const {
    return myProt;
}
NumericStepper* ProfileView::carbObject() const {
    return myCarb;
}
ButtonMD* ProfileView::maleObject() const {
    return male;
}
ButtonMD* ProfileView::femaleObject() const {
    return female;
}
ButtonMD* ProfileView::btn00Object() const {
    return btn00;
}
ButtonMD* ProfileView::btn01Object() const {
    return btn01;
}
ButtonMD* ProfileView::btn02Object() const {
    return btn02;
}
ButtonMD* ProfileView::btn03Object() const {
    return btn03;
}
ButtonMD* ProfileView::btn10Object() const {
    return btn10;
}
ButtonMD* ProfileView::btn11Object() const {
    return btn11;
}
ButtonMD* ProfileView::btn12Object() const {
    return btn12;
}
ButtonMD* ProfileView::btn13Object() const {
    return btn13;
}
