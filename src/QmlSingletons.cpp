#include "QmlSingletons.h"

#include <QJSEngine>

namespace {
// The engine would delete a singleton it owns when it goes; these outlive every engine.
template <class T> T* shared(T* instance) {
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
} // namespace

Norvel* NorvelSingleton::create(QQmlEngine*, QJSEngine*) {
    return shared(Norvel::Instance());
}

Settings* SettingsSingleton::create(QQmlEngine*, QJSEngine*) {
    return shared(Settings::instance());
}

SkinSettings* SkinSettingsSingleton::create(QQmlEngine*, QJSEngine*) {
    return shared(SkinSettings::instance());
}
