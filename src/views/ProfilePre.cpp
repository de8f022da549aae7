#include "ProfilePre.h"

#include "views/subprofile/ProfileView.h"

QObject* ProfilePre::panelObject() const {
    return m_panel;
}

void ProfilePre::created() {
    m_panel = new ProfileView(this);
    emit panelChanged();
    m_panel->created();
}
