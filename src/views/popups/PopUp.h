#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A modal popup opened through Norvel::openPopUp; its look is the QML file named by look().
class PopUp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A popup is made by the application object.")
    Q_PROPERTY(QString look READ look CONSTANT FINAL)
public:
    using QObject::QObject;
    virtual QString look() const = 0;
    // The back key: what the popup's dismiss button does. Closing it, unless it says otherwise.
    virtual void dismiss();
};
