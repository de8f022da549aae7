#pragma once
#include "Screen.h"

class ProfileView;

// The profile screen: hosts one profile panel and stays alive while covered.
class ProfilePre : public Screen {
    Q_OBJECT
    Q_PROPERTY(QObject* panel READ panelObject NOTIFY panelChanged)
public:
    using Screen::Screen;
    QString look() const override { return QStringLiteral("ProfilePre"); }
    void created() override;
    bool keepAlive() const override { return true; }
    ProfileView* panel() const { return m_panel; }

signals:
    void panelChanged();

private:
    QObject* panelObject() const;
    ProfileView* m_panel = nullptr;
};
