#pragma once
#include <QObject>
#include <QVariantList>

// A list of objects as a look's model: qmllint knows a variant list, and not QList<QObject*>; the
// delegates read each element as its own type.
template <class List> QVariantList objectList(const List& objects) {
    QVariantList out;
    out.reserve(objects.size());
    for (QObject* o : objects)
        out << QVariant::fromValue(o);
    return out;
}
