#pragma once
#include <QObject>

// The news client.
class Vkontakte : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
