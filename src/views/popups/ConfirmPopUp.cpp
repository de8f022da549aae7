/*
 * Asks a question with two buttons: one only dismisses, the other dismisses and then runs the step
 * handed in, at most once.
 */
#include "ConfirmPopUp.h"

#include "Norvel.h"
#include "views/ui/ButtonMDDialog.h"

ConfirmPopUp::ConfirmPopUp(const QString& question, const QString& details, const QString& yesText,
                           std::function<void()> yes, QObject* parent)
    : PopUp(parent), m_question(question), m_details(details), m_yes(std::move(yes)),
      m_yesBtn(new ButtonMDDialog(this)), m_noBtn(new ButtonMDDialog(this)) {
    m_yesBtn->setText(yesText);
    m_yesBtn->clickFunction = [this](std::optional<QString>) {
        // Taken out of the member first, so a second click finds nothing to run and the step can
        // still be called from the local after dismiss().
        std::function<void()> yes = std::exchange(m_yes, {});
        dismiss(); // closed first: what the step shows is not covered by the question
        if (yes) yes();
    };
    m_noBtn->setText(QStringLiteral("Отмена"));
    m_noBtn->clickFunction = [this](std::optional<QString>) { dismiss(); };
}

