/*
 * Makes the profile panel, announces it, then opens it.
 */
#include "ProfilePre.h"

#include "views/subprofile/ProfileView.h"

void ProfilePre::created() {
    m_panel = new ProfileView(this);
    emit panelChanged();
    m_panel->created();
}
