#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SwipeMenu;

// One entry of the side menu: a tap closes the menu and, unless it is the entry chosen last, opens a
// new instance of its screen 300 ms later.
class MenuItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString icon READ icon CONSTANT FINAL)
    Q_PROPERTY(QString text READ text CONSTANT FINAL)
    Q_PROPERTY(QString idTab READ idTab CONSTANT FINAL)
    Q_PROPERTY(int fillColor READ fillColor NOTIFY fillColorChanged FINAL)
public:
    static constexpr int SELECTED_COLOR = 0xE5E4E2;
    static constexpr int UNSELECTED_COLOR = 0xFFFFFF;
    static constexpr int CHOICE_DELAY_MS = 300;

    MenuItem(SwipeMenu* menu, QString idTab, QString text, QString icon);

    QString icon() const { return m_icon; }
    QString text() const { return m_text; }
    QString idTab() const { return m_idTab; }
    int fillColor() const { return m_fillColor; }

    Q_INVOKABLE void tap();
    void select();
    void unSelect();

signals:
    void fillColorChanged();

private:
    void setFillColor(int c);
    SwipeMenu* m_menu;
    QString m_idTab;
    QString m_text;
    QString m_icon;
    int m_fillColor = UNSELECTED_COLOR;
};
