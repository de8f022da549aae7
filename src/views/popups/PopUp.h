#pragma once
#include <QObject>
#include <QString>

// A modal popup opened through Norvel::openPopUp; its look is the QML file named by look().
class PopUp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString look READ look CONSTANT)
public:
    using QObject::QObject;
    virtual QString look() const = 0;
    // The back key: what the popup's dismiss button does. Closing it, unless it says otherwise.
    virtual void dismiss();
};
