/*
 * Runs the form that puts a product into the diary and the user's own list, and edits or removes
 * own products. Each change to the own list reads the stored list, alters that copy and writes it
 * back whole, after which readOwnList rebuilds the rows on screen. An edit keeps the product as it
 * was stored together with its row, and saving looks it up again, since the list may have changed
 * in between.
 */
#include "CreateNewProductView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "net/FormPost.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/render/ProductRender.h"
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
      m_btn00(new ButtonMD(this)), m_btnOwnList(new ButtonMD(this)), m_btnKkal(new ButtonMD(this)),
      m_btnSave(new ButtonMD(this)), m_btnCancel(new ButtonMD(this)) {
    m_btn00->setText(QStringLiteral("Добавить"));
    m_btnOwnList->setText(QStringLiteral("Только в мою базу"));
    m_btnOwnList->setParam(OWN_LIST_MODE);
    m_btnKkal->setText(QStringLiteral("Добавить калории"));
    // A click without a parameter becomes the empty mode, which is the one that also writes the
    // diary.
    const auto add = [this](std::optional<QString> mode) { addProductHandler(mode.value_or(QString())); };
    m_btn00->clickFunction = add;
    m_btnOwnList->clickFunction = add;
    m_btnKkal->clickFunction = [this](std::optional<QString>) { addKkalHandler(); };
    m_btnSave->setText(QStringLiteral("Сохранить"));
    m_btnSave->clickFunction = [this](std::optional<QString>) { saveOwnHandler(); };
    m_btnCancel->setText(QStringLiteral("Отмена"));
    m_btnCancel->clickFunction = [this](std::optional<QString>) { cancelEdit(); };
}

namespace {
// Counted as the server counts them: a surrogate pair is one, a lone surrogate one too.
qsizetype codePoints(const QString& text) {
    // QString::size counts UTF-16 units, so one emoji outside the basic plane would count as 2
    // there and counts as 1 here.
    return text.toUcs4().size();
}
} // namespace

void CreateNewProductView::setNameProduct(const QString& name) {
    QString kept = name;
    // The cut is walked in code points but made in UTF-16 units, so it cannot split a surrogate
    // pair: 199 letters and then an emoji end at unit 201, with the emoji whole.
    if (codePoints(kept) > MAX_NAME) {
        qsizetype end = 0;
        for (int n = 0; n < MAX_NAME && end < kept.size(); ++n)
            end += kept.at(end).isHighSurrogate() && end + 1 < kept.size() ? 2 : 1;
        kept.truncate(end);
    }
    // Also when the kept name is the one held already: the field showing the longer text takes it back.
    if (m_name == kept && kept == name) return;
    m_name = kept;
    emit nameProductChanged();
}

// Already true at exactly MAX_NAME, so the hint changes when the name is full and not only when
// something was cut off.
bool CreateNewProductView::nameAtLimit() const {
    return codePoints(m_name) >= MAX_NAME;
}

QString CreateNewProductView::nameHint() const {
    if (nameAtLimit()) return NAME_LIMIT;
    return QString::number(codePoints(m_name)) + QStringLiteral(" из ") + QString::number(MAX_NAME);
}

void CreateNewProductView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    Norvel::Instance()->analytic(QStringLiteral("layout"), QStringLiteral("add_product"));
    readOwnList();
}

// The diary entry gets the amounts eaten, the own product the amounts per 100 g. Both take their
// day and year from one clock reading.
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
    // The steppers hold values per 100 g: 250 g gives a factor of 2.5, so 120 kcal per 100 g
    // enters the diary as 300.
    const double f = weight / 100;
    // Written as a negation so that NaN is refused along with zero. The own list alone accepts
    // zero, because its values do not depend on the weight.
    if (mode.isEmpty() && !(weight > 0)) {
        Message::toast(NO_WEIGHT);
        return;
    }
    // The diary entry and its own product land together, in this order.
    const Shared::Transaction change;
    if (mode.isEmpty()) {
        ProductVO e(m_name, kkal * f, prot * f, fat * f, carb * f, weight, day);
        e.year = today.year;
        Diary::add(e);
        Message::toast(QStringLiteral("Добавили ") + m_name, true);
    } else {
        Message::toast(QStringLiteral("Добавили в БД ") + m_name, true);
    }
    QList<ProductVO> own = Shared::addProductSO();
    // Names are compared exactly, including case. A name already in the own list still gets its
    // diary entry, but the stored product keeps its old values and nothing is sent.
    const bool known =
        std::any_of(own.cbegin(), own.cend(), [&](const ProductVO& p) { return p.name == m_name; });
    if (!known) {
        ProductVO product(m_name, kkal, prot, fat, carb, weight, day);
        product.year = today.year;
        own.append(product);
        Shared::addProductSO(own);
        sendData2Server(product);
        readOwnList();
    }
    // Set only when the diary has changed; the own list alone adds no calories to the day.
    if (mode.isEmpty()) Settings::needUpdateKkal = true;
}

// Records bare calories under a fixed name with no nutrients or weight; the own list and the
// server are not involved.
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

// Rows follow the stored order, so a row's index is also its place in the store at the moment of
// reading. The old rows are released only after the new list has been announced.
void CreateNewProductView::readOwnList() {
    const QList<QObject*> old = m_ownList;
    m_ownList.clear();
    for (const ProductVO& p : Shared::addProductSO())
        m_ownList.append(new ProductRender(p, this));
    emit ownListChanged();
    for (QObject* o : old)
        o->deleteLater(); // the look may still hold them until it rebinds
}

// The remembered index is tried first, so that among equal products the chosen one is found. The
// scan covers a shifted list: with A, B, C stored and A removed, C remembered at 2 is found at 1.
qsizetype CreateNewProductView::findOwn(const QList<ProductVO>& own, const ProductVO& p, qsizetype index) {
    if (index >= 0 && index < own.size() && own[index].sameAs(p)) return index;
    for (qsizetype i = 0; i < own.size(); ++i)
        if (own[i].sameAs(p)) return i;
    return -1;
}

// Loading another product during an edit emits nothing, as the editing flag stays true.
void CreateNewProductView::setEditing(std::optional<std::pair<ProductVO, qsizetype>> e) {
    const bool was = m_editing.has_value();
    m_editing = std::move(e);
    if (was != m_editing.has_value()) emit editingChanged();
}

void CreateNewProductView::editOwn(int index) {
    if (index < 0 || index >= m_ownList.size()) return;
    const ProductVO p = qobject_cast<ProductRender*>(m_ownList.at(index))->product();
    setNameProduct(p.name);
    m_myKKal2->setValue(p.kkal);
    m_myProt->setValue(p.protaine);
    m_myFat->setValue(p.fat);
    m_myCarb->setValue(p.carbone);
    m_myWeight->setValue(p.weight);
    // Keeps the product as stored, not as the form shows it: the field may hold a shortened name,
    // and findOwn must match the stored record.
    setEditing(std::pair{p, qsizetype(index)});
}

// The form keeps its values; only the link to the stored product is dropped.
void CreateNewProductView::cancelEdit() {
    setEditing(std::nullopt);
}

void CreateNewProductView::removeOwn(int index) {
    if (index < 0 || index >= m_ownList.size()) return;
    const ProductVO p = qobject_cast<ProductRender*>(m_ownList.at(index))->product();
    QList<ProductVO> own = Shared::addProductSO();
    const qsizetype at = findOwn(own, p, index);
    if (at >= 0) {
        own.removeAt(at);
        Shared::addProductSO(own);
        Message::toast(OWN_REMOVED + p.name, true);
        // Without this the form would go on editing a product that is no longer stored.
        if (m_editing && m_editing->first.sameAs(p)) setEditing(std::nullopt);
    }
    // Runs also when the product was not found, so a stale row disappears.
    readOwnList();
}

void CreateNewProductView::saveOwnHandler() {
    if (!m_editing) return;
    if (m_name.isEmpty() || m_name == QLatin1String(" ")) {
        Message::toast(QStringLiteral("Укажите название продукта"), true);
        return;
    }
    QList<ProductVO> own = Shared::addProductSO();
    const qsizetype at = findOwn(own, m_editing->first, m_editing->second);
    if (at < 0) {
        Message::toast(OWN_GONE, true);
        setEditing(std::nullopt);
        readOwnList();
        return;
    }
    // Names stay unique in the own list, as adding keeps them.
    for (qsizetype i = 0; i < own.size(); ++i)
        if (i != at && own[i].name == m_name) {
            Message::toast(OWN_TAKEN, true);
            return;
        }
    // Overwritten in place, so the record keeps its position and its day and year; diary entries
    // made from it stay as they were.
    ProductVO& p = own[at];
    p.name = m_name;
    p.kkal = m_myKKal2->value();
    p.protaine = m_myProt->value();
    p.fat = m_myFat->value();
    p.carbone = m_myCarb->value();
    p.weight = m_myWeight->value();
    Shared::addProductSO(own);
    Message::toast(OWN_SAVED + m_name, true);
    setEditing(std::nullopt);
    readOwnList();
}

// Sends the name and the values per 100 g, without weight or day. Numbers go as their shortest
// decimal text, such as 0.3.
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
