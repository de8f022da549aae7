/*
 * Sets up two buttons that only close the popup through the application object, and a check box
 * that starts from the stored VK permission and flips it.
 */
#include "ConnectVKPopUp.h"

#include "Norvel.h"
#include "utils/Shared.h"
#include "views/SettingsView.h"
#include "views/ui/ButtonMDDialog.h"
#include "views/ui/MyCoolButton.h"

ConnectVKPopUp::ConnectVKPopUp(QObject* parent)
    : PopUp(parent), m_vkBtn(new ButtonMDDialog(this)), m_backBtn(new ButtonMDDialog(this)),
      m_myCheckBox(new MyCoolButton(this)) {
    auto close = [](std::optional<QString>) { Norvel::Instance()->closePopUp(); };
    m_vkBtn->setText(QStringLiteral("Подключить"));
    m_vkBtn->clickFunction = close;
    m_backBtn->setText(QStringLiteral("Назад"));
    m_backBtn->clickFunction = close;
    m_myCheckBox->setText(QStringLiteral("Разрешить доступ"));
    m_myCheckBox->setIsCheck(Shared::AllowVKSO());
    m_myCheckBox->callFunction = [this] { allowHandler(); };
}

// The box shows the value flipAllowVK() returns instead of toggling its own mark.
void ConnectVKPopUp::allowHandler() {
    m_myCheckBox->setIsCheck(SettingsView::flipAllowVK());
}
