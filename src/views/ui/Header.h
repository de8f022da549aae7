#pragma once
#include <QObject>
#include <QString>

// The top bar: the screen's title and one icon button (menu on main screens, back on sub-screens).
class Header : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isBack READ isBack NOTIFY iconChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
public:
    static inline const QString menuIcon = QStringLiteral("menu");
    static inline const QString backIcon = QStringLiteral("back");

    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString& t);
    bool isBack() const { return m_isBack; }
    QString icon() const { return m_isBack ? backIcon : menuIcon; }
    QString prevText() const { return m_prevText; }

    void setBack();
    Q_INVOKABLE void clickBackHandler();

signals:
    void textChanged();
    void iconChanged();

private:
    QString m_text;
    QString m_prevText;
    bool m_isBack = false;
};
