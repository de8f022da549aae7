#pragma once
#include "Screen.h"

#include <QtQml/qqmlregistration.h>

// The navigator's first screen: shows nothing and routes at once.
class EmptyView : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
public:
    QString look() const override { return QStringLiteral("EmptyView"); }
    void created() override;
    bool keepAlive() const override { return true; }
};
