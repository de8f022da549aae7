#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The top bar: the screen's title and one icon button (menu on main screens, back on sub-screens).
class Header : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(bool isBack READ isBack NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString prevText READ prevText NOTIFY iconChanged FINAL)
    Q_PROPERTY(double iconAlpha READ iconAlpha NOTIFY iconAlphaChanged FINAL)
public:
    // The two pictures of the icon button, as the look addresses them.
    static inline const QString menuIcon = QStringLiteral("icons/menu.svg");
    static inline const QString backIcon = QStringLiteral("icons/back.svg");
    static constexpr double LEAVE_ALPHA = 0.9;

    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString& t);
    bool isBack() const { return m_isBack; }
    QString icon() const { return m_icon; }
    QString prevText() const { return m_prevText; }
    double iconAlpha() const { return m_iconAlpha; }

    // Back mode on; the title shown now comes back when the sub-screen closes.
    void setBack();
    // The icon button's tap, and the back key on a sub-screen.
    Q_INVOKABLE void clickBackHandler();
    Q_INVOKABLE void pressIcon();
    Q_INVOKABLE void leaveIcon();

signals:
    void textChanged();
    void iconChanged();
    void iconAlphaChanged();

private:
    void setIconAlpha(double a);
    QString m_text;
    QString m_prevText;
    QString m_icon = menuIcon;
    bool m_isBack = false;
    double m_iconAlpha = LEAVE_ALPHA;
};
