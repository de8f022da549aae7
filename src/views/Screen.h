#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A screen on the navigator. Its look is the QML file named by look(); its opening steps run in
// created(), once it is the active screen.
class Screen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString look READ look CONSTANT FINAL)
public:
    using QObject::QObject;
    virtual QString look() const = 0;
    virtual void created() {}
    // A kept-alive screen shows again after the screen over it was popped (a rebuilt one gets created()).
    virtual void activated() {}
    // Sub-screens put the header into back mode and are closed by the back key.
    virtual bool isSubScreen() const { return false; }
    // Kept alive while covered; otherwise discarded when covered and built anew when active again.
    virtual bool keepAlive() const { return false; }
};
