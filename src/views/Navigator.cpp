/*
 * Keeps a stack of screens whose entries are also the rows of a list model. Pushing appends an
 * entry, and a screen it covers that isn't kept alive is discarded, leaving its entry with only
 * the factory. Popping builds such a screen again from that factory once it is on top. The model
 * tells its views of a change before a dropped screen is deleted, so that they let go of it first.
 */
#include "Navigator.h"

Navigator::Navigator(QObject* parent) : QAbstractListModel(parent) {}

Navigator::~Navigator() {
    for (Entry& e : m_entries) delete e.screen;
}

void Navigator::build(int i) {
    Entry& e = m_entries[size_t(i)];
    e.screen = e.make();
    e.screen->setParent(this);
    e.keepAlive = e.screen->keepAlive();
    const QModelIndex idx = index(i);
    emit dataChanged(idx, idx);
    // Called last: the opening steps may push, which can reallocate m_entries and leave e
    // dangling.
    e.screen->created();
}

void Navigator::discard(int i) {
    Entry& e = m_entries[size_t(i)];
    if (!e.screen) return;
    Screen* s = e.screen;
    e.screen = nullptr;
    const QModelIndex idx = index(i);
    emit dataChanged(idx, idx);
    // Deletion waits for the event loop, so a screen that pushes from its own code can finish that
    // call.
    s->deleteLater();
}

Screen* Navigator::push(const Factory& make) {
    if (!m_entries.empty() && !m_entries.back().keepAlive) discard(depth() - 1);
    const int i = depth();
    beginInsertRows({}, i, i);
    // The row goes in with a null screen, so the first depthChanged gives the new depth while
    // active is still null; the second comes once the screen exists.
    m_entries.push_back(Entry{make, nullptr, false});
    endInsertRows();
    emit depthChanged();
    // The new screen may push again from its opening steps; keep the pointer before that.
    Entry& e = m_entries.back();
    e.screen = e.make();
    e.screen->setParent(this);
    e.keepAlive = e.screen->keepAlive();
    Screen* s = e.screen;
    emit dataChanged(index(i), index(i));
    emit depthChanged();
    s->created();
    return s;
}

void Navigator::pop() {
    // The bottom screen stays, so back() is valid after a pop.
    if (m_entries.size() <= 1) return;
    const int i = depth() - 1;
    Screen* s = m_entries.back().screen;
    beginRemoveRows({}, i, i);
    m_entries.pop_back();
    endRemoveRows();
    if (s) s->deleteLater();
    if (!m_entries.back().screen) {
        build(depth() - 1);
        emit depthChanged();
        return;
    }
    emit depthChanged();
    m_entries.back().screen->activated();
}

Screen* Navigator::active() const { return m_entries.empty() ? nullptr : m_entries.back().screen; }
Screen* Navigator::at(int i) const {
    return i >= 0 && i < depth() ? m_entries[size_t(i)].screen : nullptr;
}

void Navigator::setInteractive(bool v) {
    if (m_interactive == v) return;
    m_interactive = v;
    emit interactiveChanged();
}

void Navigator::setTransitions(const QString& push, const QString& pop, int ms) {
    pushDirection = push;
    popDirection = pop;
    duration = ms;
    emit transitionsChanged();
}

QVariant Navigator::data(const QModelIndex& index, int role) const {
    const Screen* s = at(index.row());
    // An invalid index has row -1, for which at() gives null and the look is empty.
    if (role == ScreenRole) return QVariant::fromValue(static_cast<QObject*>(const_cast<Screen*>(s)));
    if (role == LookRole) return s ? s->look() : QString();
    return {};
}

QHash<int, QByteArray> Navigator::roleNames() const { return {{ScreenRole, "screen"}, {LookRole, "look"}}; }
