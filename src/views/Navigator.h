/*
 * Declares a stack in which each entry holds a factory beside the screen it made, so that a
 * discarded screen can be made again. Callers push either a factory or a type with its arguments,
 * and both ways end in the same push().
 */
#pragma once
#include "Screen.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

// The screen stack with the keep-alive/rebuild policy. As a list model (role "screen", null while a
// covered screen is discarded) it is what the looks mirror.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application object holds the one navigator.")
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged FINAL)
    Q_PROPERTY(Screen* active READ active NOTIFY depthChanged FINAL)
    Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged FINAL)
    Q_PROPERTY(QString pushDirection MEMBER pushDirection NOTIFY transitionsChanged FINAL)
    Q_PROPERTY(QString popDirection MEMBER popDirection NOTIFY transitionsChanged FINAL)
    Q_PROPERTY(int duration MEMBER duration NOTIFY transitionsChanged FINAL)
public:
    using Factory = std::function<Screen*()>;
    enum Roles { ScreenRole = Qt::UserRole + 1, LookRole };

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    Screen* push(const Factory& make);
    template <class T, class... A> T* push(A... args) {
        // The arguments are copied into the factory, so a rebuilt screen gets the values given at
        // the first push. The returned pointer holds only until that screen is discarded or
        // popped.
        return static_cast<T*>(push([=] { return static_cast<Screen*>(new T(args...)); }));
    }
    void pop();
    // Null for an empty stack and while a new top screen is still being made.
    Screen* active() const;
    Screen* at(int i) const;
    int depth() const { return int(m_entries.size()); }
    bool interactive() const { return m_interactive; }
    void setInteractive(bool v);

    int rowCount(const QModelIndex& = {}) const override { return depth(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString pushDirection;
    QString popDirection;
    int duration = 0;
    void setTransitions(const QString& push, const QString& pop, int ms);

signals:
    // Also notifies for active, so it may be emitted when the depth is unchanged.
    void depthChanged();
    void interactiveChanged();
    void transitionsChanged();

private:
    struct Entry {
        Factory make;
        // Null before the factory has run and after a discard.
        Screen* screen = nullptr;
        // Copied from the screen once it is made; a later change in the screen's answer is not
        // seen.
        bool keepAlive = false;
    };
    void build(int i);
    void discard(int i);
    std::vector<Entry> m_entries;
    bool m_interactive = true;
};
