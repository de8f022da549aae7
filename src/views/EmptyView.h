#pragma once
#include "Screen.h"

// The navigator's first screen: shows nothing and routes at once.
class EmptyView : public Screen {
    Q_OBJECT
public:
    QString look() const override { return QStringLiteral("EmptyView"); }
    void created() override;
    bool keepAlive() const override { return true; }
};
