#pragma once
#include "PopUp.h"

#include <QtQml/qqmlregistration.h>

class ButtonMDDialog;
class MyCoolButton;

// The connect-to-VK popup: a help picture, the connect and back buttons (both only close it) and the
// VK permission switch, which works as on the settings screen without the analytics event.
class ConnectVKPopUp : public PopUp {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/MyCoolButton.h")
    Q_MOC_INCLUDE("views/ui/ButtonMDDialog.h")
    QML_ELEMENT
    QML_UNCREATABLE("A popup is made by the application object.")
    Q_PROPERTY(ButtonMDDialog* vkBtn READ vkBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMDDialog* backBtn READ backBtn CONSTANT FINAL)
    Q_PROPERTY(MyCoolButton* myCheckBox READ myCheckBox CONSTANT FINAL)
public:
    explicit ConnectVKPopUp(QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("ConnectVKPopUp"); }

    void allowHandler();

    ButtonMDDialog* vkBtn() const { return m_vkBtn; }
    ButtonMDDialog* backBtn() const { return m_backBtn; }
    MyCoolButton* myCheckBox() const { return m_myCheckBox; }

private:
    ButtonMDDialog* m_vkBtn;
    ButtonMDDialog* m_backBtn;
    MyCoolButton* m_myCheckBox;
};
