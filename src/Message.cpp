#include "Message.h"

#include "Norvel.h"

void Message::toast(const QString& text, bool isLong) {
    if (Norvel* n = Norvel::Instance()) n->toast(text, isLong);
}
