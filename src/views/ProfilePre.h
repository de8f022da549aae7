/*
 * Declares a screen around one panel, which is null until created() makes it and panelChanged
 * tells the look.
 */
#pragma once
#include "Screen.h"

#include <QtQml/qqmlregistration.h>

class ProfileView;

// The profile screen: hosts one profile panel and stays alive while covered.
class ProfilePre : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/subprofile/ProfileView.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(ProfileView* panel READ panel NOTIFY panelChanged FINAL)
public:
    using Screen::Screen;
    QString look() const override { return QStringLiteral("ProfilePre"); }
    void created() override;
    // Without this, covering the screen would discard the panel too, and created() would make a
    // new one.
    bool keepAlive() const override { return true; }
    ProfileView* panel() const { return m_panel; }

signals:
    void panelChanged();

private:
    ProfileView* m_panel = nullptr;
};
