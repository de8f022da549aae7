/*
 * Lets a popup close itself on dismissal, but only while it is the one currently open.
 */
#include "PopUp.h"

#include "Norvel.h"

void PopUp::dismiss() {
    if (Norvel::Instance() && Norvel::Instance()->popup() == this) Norvel::Instance()->closePopUp();
}
