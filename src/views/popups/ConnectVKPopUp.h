#pragma once
#include "PopUp.h"

class ButtonMDDialog;
class MyCoolButton;

// The connect-to-VK popup: a help picture, the connect and back buttons (both only close it) and the
// VK permission switch, which works as on the settings screen without the analytics event.
class ConnectVKPopUp : public PopUp {
    Q_OBJECT
    Q_PROPERTY(QObject* vkBtn READ vkBtnObject CONSTANT)
    Q_PROPERTY(QObject* backBtn READ backBtnObject CONSTANT)
    Q_PROPERTY(QObject* myCheckBox READ myCheckBoxObject CONSTANT)
public:
    explicit ConnectVKPopUp(QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("ConnectVKPopUp"); }

    void allowHandler();

    ButtonMDDialog* vkBtn() const { return m_vkBtn; }
    ButtonMDDialog* backBtn() const { return m_backBtn; }
    MyCoolButton* myCheckBox() const { return m_myCheckBox; }

private:
    QObject* vkBtnObject() const;
    QObject* backBtnObject() const;
    QObject* myCheckBoxObject() const;
    ButtonMDDialog* m_vkBtn;
    ButtonMDDialog* m_backBtn;
    MyCoolButton* m_myCheckBox;
};
