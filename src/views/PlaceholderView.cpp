/*
 * Sets the header when opened, in back mode for a sub-screen.
 */
#include "PlaceholderView.h"

#include "Norvel.h"
#include "views/ui/Header.h"

void PlaceholderView::created() {
    Header* h = Norvel::Instance()->header();
    if (m_sub) h->setBack();
    else Norvel::backCounter = 0;
    h->setText(m_title);
}
