/*
 * Takes one food from a typed name to a diary entry. A tapped search result and a quick food both
 * end in changingHandler, which keeps the pick in m_pending with values per 100 g. The stepper
 * then gives the weight, and addHandler scales a copy of the pick to it and stores that. The
 * catalogue is loaded after two delays once the screen is created and is kept in Norvel, so later
 * visits find it there; until it arrives a search covers only the user's own products.
 */
#include "AddProductView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "model/Portion.h"
#include "model/RecentFoods.h"
#include "platform/Platform.h"
#include "utils/LoadXlxs.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/render/ProductRender.h"
#include "views/render/QuickFoodRender.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QPointer>

AddProductView::AddProductView(QObject* parent)
    : Screen(parent), m_myProduct(new NumericStepper(this)), m_addButton(new ButtonMD(this)) {
    // Zero can be set here, so addHandler has to refuse it.
    m_myProduct->setMinimum(0);
    m_myProduct->setMaximum(3000);
    m_myProduct->setSnapInterval(10);
    m_myProduct->setMaxChars(4);
    m_myProduct->setValue(DEFAULT_WEIGHT);
    m_myProduct->setText(QStringLiteral("Сколько грамм съели"));
    m_addButton->setText(QStringLiteral("Добавить"));
    m_addButton->clickFunction = [this](std::optional<QString>) { addHandler(); };
    connect(m_myProduct, &NumericStepper::valueChanged, this, &AddProductView::kkalPreviewChanged);
    // The preview depends on the pick as well as the weight. A new pick at an unchanged weight
    // sends no valueChanged, and this connection refreshes the text then.
    connect(this, &AddProductView::isWeightUIChanged, this, &AddProductView::kkalPreviewChanged);
}

AddProductView::~AddProductView() = default;

void AddProductView::created() {
    Header* h = Norvel::Instance()->header();
    h->setBack();
    h->setText(TITLE);
    readQuickList();
    QPointer<AddProductView> self(this);
    // The delay is never cancelled: a visit shorter than it still resets the back counter and loads
    // the catalogue; only the screen's own part needs the screen.
    Platform::scheduler().after(SEARCH_DELAY_MS, [self] {
        Norvel::backCounter = 0;
        if (self) {
            self->m_searchVisible = true;
            emit self->searchVisibleChanged();
        }
        Norvel* n = Norvel::Instance();
        // With the catalogue already present there is neither a toast nor a load.
        if (!n || n->findProduct) return;
        if (self) Message::toast(LOADING);
        // Not tied to the screen: a load started here fills the catalogue even if the user leaves.
        const QString path = catalogueSource.isEmpty() ? LoadXlxs::ASSET_PATH : catalogueSource;
        Platform::scheduler().after(LOAD_DELAY_MS, [path] { startLoad(path); });
    });
}

void AddProductView::startLoad(const QString& path) {
    Norvel* n = Norvel::Instance();
    // Tested again because another load may have filled the catalogue during the delay.
    if (!n || n->findProduct) return;
    LoadXlxs::start(
        [](QList<ProductVO> list) {
            // Norvel is looked up anew when the list arrives, since it may be gone by then; the
            // list is dropped in that case.
            if (Norvel* n = Norvel::Instance()) n->findProduct = std::move(list);
        },
        path);
}

void AddProductView::setProductName(const QString& v) {
    if (m_productName == v) return;
    m_productName = v;
    emit productNameChanged();
}

QString AddProductView::helpText() const {
    return QStringLiteral("Введите название продукта или блюда и нажмите поиск. "
                          "Пустой поиск покажет весь список.");
}

QString AddProductView::pickedDescription() const {
    return m_pending ? QStringLiteral("На 100 г: ") + ProductSearch::description(*m_pending) : QString();
}

QString AddProductView::kkalPreview() const {
    return m_pending ? Portion::kkalText(m_pending->kkal, m_myProduct->value()) : QString();
}

void AddProductView::setWeightUI(bool v) {
    if (m_isWeightUI == v) return;
    m_isWeightUI = v;
    emit isWeightUIChanged();
}

void AddProductView::setHelpVisible(bool v) {
    if (m_helpVisible == v) return;
    m_helpVisible = v;
    emit helpVisibleChanged();
}

void AddProductView::setList(const QList<ProductVO>& products) {
    const QList<QObject*> old = m_productList;
    m_productList.clear();
    m_productList.reserve(products.size());
    for (const ProductVO& p : products)
        m_productList.append(new ProductRender(p, this));
    emit productListChanged();
    for (QObject* o : old)
        o->deleteLater(); // the look may still hold them until it rebinds
}

void AddProductView::readQuickList() {
    const TextUtil::Day today = TextUtil::today();
    // The walk stops a little past the last weeks: only those pages are read.
    Shared::DiaryPages pages;
    // The date is rebuilt from the key: the first two characters are the day, those from the
    // fourth on the month.
    const RecentFoods::Lists l =
        RecentFoods::fromNewest([&pages] { return pages.older(256); },
                                QDate(today.year, today.key.mid(3).toInt(), today.key.left(2).toInt()));
    const QList<QObject*> old = m_quickList;
    m_quickList.clear();
    // Frequent foods come first and recent ones follow in the same list, so the index given to
    // pickQuick runs across both.
    for (const RecentFoods::Food& f : l.frequent)
        m_quickList.append(new QuickFoodRender(f.product, FREQUENT, this));
    for (const RecentFoods::Food& f : l.recent)
        m_quickList.append(new QuickFoodRender(f.product, RECENT, this));
    emit quickListChanged();
    for (QObject* o : old)
        o->deleteLater();
}

void AddProductView::pickQuick(int index) {
    if (index < 0 || index >= m_quickList.size()) return;
    const ProductVO p = qobject_cast<QuickFoodRender*>(m_quickList.at(index))->product();
    // Must come before changingHandler, which reads the pending weight back from the stepper. A
    // food last eaten at 150 g thus opens with 150 and a preview for that weight.
    m_myProduct->setValue(p.weight);
    changingHandler(p);
}

void AddProductView::setSuggestions(const QStringList& names) {
    if (m_suggestions == names) return;
    m_suggestions = names;
    emit suggestionsChanged();
}

void AddProductView::pickSuggestion(int index) {
    if (index < 0 || index >= m_suggestions.size()) return;
    // searchHandler takes its query from m_productName, so the name is set first.
    setProductName(m_suggestions.at(index));
    searchHandler();
}

void AddProductView::searchHandler() {
    Norvel* n = Norvel::Instance();
    // Points into Norvel's list without copying it, and is null while the catalogue is not loaded.
    const QList<ProductVO>* catalogue = n && n->findProduct ? &*n->findProduct : nullptr;
    const QList<ProductVO> own = Shared::addProductSO();
    const ProductSearch::Result r = m_search.search(m_productName, own, catalogue);
    setList(r.products);
    // Near names are worked out only when nothing was found; a successful search clears those of
    // the one before.
    setSuggestions(r.found ? QStringList() : m_suggest.suggest(m_productName, own, catalogue));
    if (!r.found) Message::toast(NOTHING_FOUND, true);
    setHelpVisible(!r.found);
    setWeightUI(false);
}

void AddProductView::pick(int index) {
    if (index < 0 || index >= m_productList.size()) return;
    if (auto* r = qobject_cast<ProductRender*>(m_productList.at(index))) changingHandler(r->product());
}

void AddProductView::changingHandler(const ProductVO& p) {
    setProductName(p.name);
    // The nutrition values stay per 100 g here, whatever the weight, because the description, the
    // preview and addHandler all start from that base. The pick is copied before setList retires
    // the render it may come from.
    m_pending =
        ProductVO(p.name, p.kkal, p.protaine, p.fat, p.carbone, m_myProduct->value(), TextUtil::date());
    setList({});
    setSuggestions({});
    m_isWeightUI = false; // the description follows the new pick even if already in the weight part
    setWeightUI(true);
}

void AddProductView::addHandler() {
    // A successful add empties m_pending, so a second tap on the button adds nothing.
    if (!m_pending) return;
    const double w = m_myProduct->value();
    // Written as a negation so that NaN is refused too. The pick is kept, and the user can correct
    // the weight and add again.
    if (!(w > 0)) {
        Message::toast(NO_WEIGHT);
        return;
    }
    ProductVO e = *m_pending;
    e.weight = w;
    // The stored entry holds totals for the eaten weight: 80 kcal per 100 g at 150 g gives 80 *
    // 1.5 = 120. Only the copy is scaled, never m_pending.
    e.kkal *= w / 100;
    e.protaine *= w / 100;
    e.fat *= w / 100;
    e.carbone *= w / 100;
    // The day the entry is added on, for the entry and its day's totals alike (a pick made before
    // midnight and added after it must not split them).
    const TextUtil::Day today = TextUtil::today();
    e.date = today.key;
    e.year = today.year;
    Diary::add(e);
    // Uses the name before it is cleared below.
    Message::toast(ADDED + m_productName, true);
    // Emptied before setWeightUI signals, so the description and the preview read again at that
    // signal come out empty.
    m_pending.reset();
    setProductName(QString());
    Settings::needUpdateKkal = true;
    setWeightUI(false);
    setHelpVisible(true);
    readQuickList(); // the food just added is now the latest
}
