#include "MyRationView.h"

#include "Message.h"
#include "Norvel.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/render/ProductAddItem.h"
#include "views/render/RationHeader.h"
#include "views/render/RowList.h"
#include "views/ui/Header.h"

#include <QPointer>
#include <optional>

MyRationView::MyRationView() : m_rows(new RowList(this)) {
    m_rows->setFactory([this](const RowList::Row& r) { return makeRow(r.source, r.header, r.index); });
    m_rows->setMore([this] { return m_pages && m_pages->next() >= 0; },
                    [this] { m_rows->append(readMore()); });
}

QString MyRationView::emptyText() const {
    return QStringLiteral("Здесь пока пусто.\nДобавьте съеденное на экране «Трекер питания».");
}

void MyRationView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    showProducts();
}

QString MyRationView::kkalText(const Diary::DayId& day) {
    auto it = m_totals.find(day);
    if (it == m_totals.end()) it = m_totals.insert(day, Diary::storedDaySums(day.second, day.first));
    return QString::number(it->kkal) + KKAL_UNIT;
}

QObject* MyRationView::makeRow(int source, bool header, int index) {
    if (header) {
        const DayHeader& h = m_headers.at(source);
        const QString year = h.day.first != m_today.first ? QString::number(h.day.first) : QString();
        return new RationHeader(h.text, this, kkalText(h.day), year);
    }
    auto* item = new ProductAddItem(this);
    item->setProduct(m_entries.at(source), index);
    item->remove = [this](const ProductVO& e, ProductAddItem* it) { removeProductHandler(e, it); };
    return item;
}

void MyRationView::showProducts() {
    const TextUtil::Day today = TextUtil::today();
    m_today = {today.year, today.key};
    m_pages.emplace();
    m_entries.clear();
    m_lastDay.reset();
    m_totals.clear();
    m_headers.clear();
    // Rows made for an earlier build stay with the screen until it goes; a rebuild happens once per
    // showing, so they do not pile up.
    m_rows->assign(readMore());
    if (m_emptyList && m_pages->size() > 0) {
        m_emptyList = false;
        emit emptyListChanged();
    }
}

QList<RowList::Row> MyRationView::readMore() {
    // Runs of consecutive entries of one day, each under its own header, the last run on top and
    // inside a run the most recently added entry first: read from the newest back, a run starts at
    // each change of day.
    QList<RowList::Row> rows;
    if (!m_pages) return rows;
    const qsizetype newest = m_pages->next();
    const QList<ProductVO> page = m_pages->older(pageSize);
    rows.reserve(page.size() + 8);
    for (qsizetype k = 0; k < page.size(); ++k) {
        const ProductVO& entry = page[k];
        const Diary::DayId day = Diary::dayOf(entry);
        if (day != m_lastDay) {
            const QString text =
                day == m_today ? QStringLiteral("Сегодня") : TextUtil::DDMM2DDMName(entry.date);
            rows.append({true, int(m_headers.size()), -1, nullptr});
            m_headers.append({text + QLatin1Char(':'), day});
            m_lastDay = day;
        }
        rows.append({false, int(m_entries.size()), int(newest - k), nullptr});
        m_entries.append(entry);
    }
    // The diary's first run has a header only when its first entry has a day key (a damaged record
    // has none to go under): the header over the oldest run read goes again.
    if (m_pages->next() < 0 && !m_entries.isEmpty() && m_entries.last().date.isEmpty()) {
        qsizetype i = rows.size();
        while (i-- > 0 && !rows[i].header) {
        }
        if (i >= 0) {
            rows.removeAt(i);
        } else {
            int r = m_rows->count();
            while (r-- > 0 && !m_rows->isHeader(r)) {
            }
            m_rows->removeAt(r);
        }
    }
    return rows;
}

void MyRationView::removeProductHandler(const ProductVO& entryRef, ProductAddItem* item) {
    const ProductVO entry = entryRef; // may live in the item, which lets go of it below
    const int hint = item ? item->index : -1;
    int position = -1, source = -1;
    if (item) {
        position = m_rows->indexOf(item);
        if (position >= 0) source = m_rows->rowAt(position).source;
        // The item itself stays with the screen: its look fades out in place and still reads it.
        // Without its entry a tap during that time cannot take another, equal entry.
        m_rows->remove(item);
        item->product.reset();
        item->index = -1;
    }
    const std::optional<Diary::Removal> removal = Diary::take(entry, hint);
    if (!removal) {
        Trace::line(QStringLiteral("removeProductHandler: entry not in the diary ") + entry.name);
        return;
    }
    follow(removal->at, -1, Diary::dayOf(entry));
    // Offered until another toast or the end of its time; the store is put back also when this screen
    // is gone by then, and the next build shows it.
    QPointer<MyRationView> self(this);
    Message::offer(
        REMOVED + entry.name, UNDO,
        [self, entry, r = *removal, position, source] {
            if (self)
                self->putBack(entry, r, position, source);
            else
                Diary::putBack(entry, r);
        },
        UNDO_MS);
}

void MyRationView::putBack(const ProductVO& entry, const Diary::Removal& removal, int position, int source) {
    Diary::putBack(entry, removal);
    follow(removal.at, +1, Diary::dayOf(entry));
    if (position >= 0 && source >= 0) m_rows->insert(position, {false, source, removal.at, nullptr});
}

void MyRationView::follow(int at, int delta, const Diary::DayId& day) {
    m_totals[day] = Diary::storedDaySums(day.second, day.first);
    const QString total = kkalText(day);
    // A removal moves the entries after `at` up; a put-back moves the entries from `at` on down.
    const int from = delta < 0 ? at + 1 : at;
    for (int i = 0; i < m_rows->count(); ++i) {
        RowList::Row& r = m_rows->rowAt(i);
        if (r.header) {
            if (auto* h = qobject_cast<RationHeader*>(r.made); h && m_headers.at(r.source).day == day)
                h->setKkalText(total);
            continue;
        }
        if (r.index >= from) r.index += delta;
        if (auto* other = qobject_cast<ProductAddItem*>(r.made); other && other->index >= from)
            other->index += delta;
    }
}
