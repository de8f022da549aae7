#pragma once
#include "Norvel.h"
#include "Settings.h"
#include "SkinSettings.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The looks reach the application object, the settings and the skin as singletons of Norvel.Core:
// always the one instance C++ made (main's, or a test's), never one of the engine's own. Qt 6.4 would
// construct a default-constructible class itself, so the registration sits on these wrappers.
struct NorvelSingleton {
    Q_GADGET
    QML_FOREIGN(Norvel)
    QML_NAMED_ELEMENT(Norvel)
    QML_SINGLETON
public:
    static Norvel* create(QQmlEngine*, QJSEngine*);
};

struct SettingsSingleton {
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
public:
    static Settings* create(QQmlEngine*, QJSEngine*);
};

struct SkinSettingsSingleton {
    Q_GADGET
    QML_FOREIGN(SkinSettings)
    QML_NAMED_ELEMENT(SkinSettings)
    QML_SINGLETON
public:
    static SkinSettings* create(QQmlEngine*, QJSEngine*);
};
