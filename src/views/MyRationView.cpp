#include "MyRationView.h"

#include "Norvel.h"
#include "model/Diary.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/render/ProductAddItem.h"
#include "views/render/RationHeader.h"
#include "views/render/RowList.h"
#include "views/ui/Header.h"

MyRationView::MyRationView() : m_rows(new RowList(this)) {}

QObject* MyRationView::onProductsObject() const {
    return m_rows;
}

QString MyRationView::emptyText() const {
    return QStringLiteral("Здесь пока пусто.\nДобавьте съеденное на экране «Трекер питания».");
}

void MyRationView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    showProducts();
}

void MyRationView::showProducts() {
    const PFCTaskVO diary = Shared::PFCTaskSO();
    const QString today = TextUtil::date();
    QString previous;
    QList<RowList::Row> rows;
    for (int i = 0; i < m_rows->count(); ++i)
        rows.append({m_rows->at(i), m_rows->isHeader(i)});
    for (int i = 0; i < diary.products.size(); ++i) {
        const ProductVO& entry = diary.products[i];
        // Each new day key opens a header at the very top; each item goes directly below it.
        if (entry.date != previous) {
            const QString day =
                entry.date == today ? QStringLiteral("Сегодня") : TextUtil::DDMM2DDMName(entry.date);
            rows.prepend({new RationHeader(day + QLatin1Char(':'), this), true});
        }
        auto* item = new ProductAddItem(this);
        item->setProduct(entry, i);
        item->remove = [this](const ProductVO& e, ProductAddItem* it) { removeProductHandler(e, it); };
        // A first entry without a day key (a damaged record) has no header to go under.
        rows.insert(rows.isEmpty() ? 0 : 1, {item, false});
        previous = entry.date;
    }
    m_rows->assign(std::move(rows));
    if (m_emptyList && !diary.products.isEmpty()) {
        m_emptyList = false;
        emit emptyListChanged();
    }
}

void MyRationView::removeProductHandler(const ProductVO& entryRef, ProductAddItem* item) {
    const ProductVO entry = entryRef; // may live in the item, which lets go of it below
    const int hint = item ? item->index : -1;
    if (item) {
        // The item itself stays with the screen: its look is let go a turn later and still reads it.
        // Without its entry a second tap in that turn cannot take another, equal entry.
        m_rows->remove(item);
        item->product.reset();
        item->index = -1;
    }
    int at = -1;
    if (!Diary::remove(entry, hint, &at)) {
        Trace::line(QStringLiteral("removeProductHandler: entry not in the diary ") + entry.name);
        return;
    }
    // The entries after the removed one moved up by one in the stored diary.
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* other = qobject_cast<ProductAddItem*>(m_rows->at(i)); other && other->index > at)
            --other->index;
}
