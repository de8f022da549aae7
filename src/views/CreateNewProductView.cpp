#include "CreateNewProductView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "net/FormPost.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <algorithm>

CreateNewProductView::CreateNewProductView()
    : m_myKKal2(NumericStepper::make(this, QStringLiteral("Ккал в 100 г"), 0, 900, 5, 5, 100)),
      m_myProt(NumericStepper::make(this, QStringLiteral("Белки в 100 г"), 0, 100, 0.5, 5, 0)),
      m_myFat(NumericStepper::make(this, QStringLiteral("Жиры в 100 г"), 0, 100, 0.5, 5, 0)),
      m_myCarb(NumericStepper::make(this, QStringLiteral("Углеводы в 100 г"), 0, 100, 0.5, 5, 0)),
      m_myWeight(NumericStepper::make(this, QStringLiteral("Съели, грамм"), 0, 2000, 10, 5, 100)),
      m_myKKal(NumericStepper::make(this, QStringLiteral("Килокалории"), 0, 5000, 10, 5, 100)),
      m_btn00(new ButtonMD(this)), m_btnOwnList(new ButtonMD(this)), m_btnKkal(new ButtonMD(this)) {
    m_btn00->setText(QStringLiteral("Добавить"));
    m_btnOwnList->setText(QStringLiteral("Только в мою базу"));
    m_btnOwnList->setParam(OWN_LIST_MODE);
    m_btnKkal->setText(QStringLiteral("Добавить калории"));
    const auto add = [this](std::optional<QString> mode) { addProductHandler(mode.value_or(QString())); };
    m_btn00->clickFunction = add;
    m_btnOwnList->clickFunction = add;
    m_btnKkal->clickFunction = [this](std::optional<QString>) { addKkalHandler(); };
}

void CreateNewProductView::setNameProduct(const QString& name) {
    if (m_name == name) return;
    m_name = name;
    emit nameProductChanged();
}

void CreateNewProductView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    Norvel::Instance()->analytic(QStringLiteral("layout"), QStringLiteral("add_product"));
}

void CreateNewProductView::addProductHandler(const QString& mode) {
    if (m_name.isEmpty() || m_name == QLatin1String(" ")) {
        Message::toast(QStringLiteral("Укажите название продукта"), true);
        return;
    }
    Norvel::Instance()->analytic(QStringLiteral("btn"), QStringLiteral("add_product"));
    const TextUtil::Day today = TextUtil::today();
    const QString& day = today.key;
    const double kkal = m_myKKal2->value(), prot = m_myProt->value(), fat = m_myFat->value(),
                 carb = m_myCarb->value(), weight = m_myWeight->value();
    const double f = weight / 100;
    if (mode.isEmpty() && !(weight > 0)) {
        Message::toast(NO_WEIGHT);
        return;
    }
    if (mode.isEmpty()) {
        ProductVO e(m_name, kkal * f, prot * f, fat * f, carb * f, weight, day);
        e.year = today.year;
        Diary::add(e);
        Message::toast(QStringLiteral("Добавили ") + m_name, true);
    } else {
        Message::toast(QStringLiteral("Добавили в БД ") + m_name, true);
    }
    QList<ProductVO> own = Shared::addProductSO();
    const bool known =
        std::any_of(own.cbegin(), own.cend(), [&](const ProductVO& p) { return p.name == m_name; });
    if (!known) {
        ProductVO product(m_name, kkal, prot, fat, carb, weight, day);
        product.year = today.year;
        own.append(product);
        Shared::addProductSO(own);
        sendData2Server(product);
    }
    if (mode.isEmpty()) Settings::needUpdateKkal = true;
}

void CreateNewProductView::addKkalHandler() {
    Norvel::Instance()->analytic(QStringLiteral("btn"), QStringLiteral("add_calories"));
    const double kkal = m_myKKal->value();
    if (!(kkal > 0)) {
        Message::toast(NO_KKAL);
        return;
    }
    const TextUtil::Day today = TextUtil::today();
    ProductVO e(CALORIES_ONLY, kkal, 0, 0, 0, 0, today.key);
    e.year = today.year;
    Diary::add(e);
    Message::toast(QStringLiteral("Добавили ") + TextUtil::shortest(kkal) + QStringLiteral(" ккал."), true);
    Settings::needUpdateKkal = true;
}

QNetworkReply* CreateNewProductView::sendData2Server(const ProductVO& product) {
    const FormPost::Fields fields = {
        {QStringLiteral("name"), product.name},
        {QStringLiteral("kkal"), TextUtil::shortest(product.kkal)},
        {QStringLiteral("fat"), TextUtil::shortest(product.fat)},
        {QStringLiteral("prot"), TextUtil::shortest(product.protaine)},
        {QStringLiteral("carb"), TextUtil::shortest(product.carbone)},
    };
    return FormPost::send(QUrl(Settings::SERVER + SCRIPT), fields, QStringLiteral("sendData2Server"));
}
