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
}

QString MyRationView::emptyText() const {
    return QStringLiteral("Здесь пока пусто.\nДобавьте съеденное на экране «Трекер питания».");
}

void MyRationView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    showProducts();
}

QString MyRationView::kkalText(const Diary::DayId& day) const {
    return QString::number(m_totals.value(day).kkal) + KKAL_UNIT;
}

QObject* MyRationView::makeRow(int source, bool header, int index) {
    if (header) {
        const DayHeader& h = m_headers.at(source);
        const QString year = h.day.first != m_year ? QString::number(h.day.first) : QString();
        return new RationHeader(h.text, this, kkalText(h.day), year);
    }
    auto* item = new ProductAddItem(this);
    item->setProduct(m_entries.at(source), index);
    item->remove = [this](const ProductVO& e, ProductAddItem* it) { removeProductHandler(e, it); };
    return item;
}

void MyRationView::showProducts() {
    const PFCTaskVO diary = Shared::PFCTaskSO();
    const TextUtil::Day today = TextUtil::today();
    const Diary::DayId todayId{today.year, today.key};
    m_year = today.year;
    m_entries = diary.products;
    m_totals = Diary::allDaySums(diary);
    m_headers.clear();

    // Runs of consecutive entries of one day, each under its own header; a first entry without a day
    // key (a damaged record) has no header to go under.
    struct Run {
        int first, last;
        int header; // into m_headers, or -1
    };
    QList<Run> runs;
    std::optional<Diary::DayId> previous;
    for (int i = 0; i < m_entries.size(); ++i) {
        const ProductVO& entry = m_entries[i];
        const Diary::DayId day = Diary::dayOf(entry);
        const bool opens = previous ? day != *previous : !entry.date.isEmpty();
        if (opens || runs.isEmpty()) {
            int h = -1;
            if (opens) {
                const QString text =
                    day == todayId ? QStringLiteral("Сегодня") : TextUtil::DDMM2DDMName(entry.date);
                h = int(m_headers.size());
                m_headers.append({text + QLatin1Char(':'), day});
            }
            runs.append({i, i, h});
        } else {
            runs.last().last = i;
        }
        previous = day;
    }

    // The last run on top, and inside a run the most recently added entry first.
    QList<RowList::Row> rows;
    rows.reserve(m_entries.size() + m_headers.size());
    for (qsizetype r = runs.size(); r-- > 0;) {
        const Run& run = runs[r];
        if (run.header >= 0) rows.append({true, run.header, -1, nullptr});
        for (int i = run.last; i >= run.first; --i)
            rows.append({false, i, i, nullptr});
    }
    // Rows made for an earlier build stay with the screen until it goes; a rebuild happens once per
    // showing, so they do not pile up.
    m_rows->assign(std::move(rows));
    if (m_emptyList && !m_entries.isEmpty()) {
        m_emptyList = false;
        emit emptyListChanged();
    }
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
    m_totals[day] = Diary::daySums(Shared::PFCTaskSO(), day.second, day.first);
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
