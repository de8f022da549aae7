#pragma once
#include <QObject>

// The side menu that slides in from the left and lists the main screens.
class SwipeMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
public:
    using QObject::QObject;
    void init();
    Q_INVOKABLE void showMenu();
    Q_INVOKABLE void hideMenu();
    Q_INVOKABLE void gestureSwipeHandler(double offset);
    bool isOpen() const { return m_open; }

signals:
    void openChanged();

private:
    bool m_open = false;
};
