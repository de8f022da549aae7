#pragma once
#include "PopUp.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

class ButtonMDDialog;

// A question before a step that cannot be taken back: "Отмена" (or the back key) leaves everything as
// it was, the other button takes the step.
class ConfirmPopUp : public PopUp {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMDDialog.h")
    QML_ELEMENT
    QML_UNCREATABLE("opened by the screen that asks")
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    Q_PROPERTY(ButtonMDDialog* yesBtn READ yesBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMDDialog* noBtn READ noBtn CONSTANT FINAL)
public:
    ConfirmPopUp(const QString& question, const QString& details, const QString& yesText,
                 std::function<void()> yes, QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("ConfirmPopUp"); }

    QString question() const { return m_question; }
    QString details() const { return m_details; }
    ButtonMDDialog* yesBtn() const { return m_yesBtn; }
    ButtonMDDialog* noBtn() const { return m_noBtn; }

private:
    QString m_question;
    QString m_details;
    std::function<void()> m_yes;
    ButtonMDDialog* m_yesBtn;
    ButtonMDDialog* m_noBtn;
};
