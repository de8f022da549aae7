#pragma once
#include "Screen.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ButtonMD;
class MyCoolButton;

// The settings screen: the VK button and permission switch, the push switch (read only), and the
// user's own copies of the diary: export as CSV or JSON, backup and restore.
class SettingsView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/MyCoolButton.h")
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(ButtonMD* vkAuth READ vkAuth CONSTANT FINAL)
    Q_PROPERTY(MyCoolButton* myCheckBox READ myCheckBox CONSTANT FINAL)
    Q_PROPERTY(MyCoolButton* pushCheckBox READ pushCheckBox CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* exportCsvBtn READ exportCsvBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* exportJsonBtn READ exportJsonBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* backupBtn READ backupBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* restoreBtn READ restoreBtn CONSTANT FINAL)
    Q_PROPERTY(QString pendingDialog READ pendingDialog NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString lastMessage READ lastMessage NOTIFY messageChanged FINAL)
    Q_PROPERTY(QUrl documentsFolder READ documentsFolder CONSTANT FINAL)
public:
    static inline const QString LOG_IN = QStringLiteral("Авторизироваться вконтакте");
    static inline const QString LOG_OUT = QStringLiteral("Выйти из вконтакта");
    static inline const QString ALLOW_TEXT = QStringLiteral("Разрешить доступ вконтакте");
    // What a file dialog is asked for.
    static inline const QString CSV = QStringLiteral("csv");
    static inline const QString JSON = QStringLiteral("json");
    static inline const QString BACKUP = QStringLiteral("backup");
    static inline const QString RESTORE = QStringLiteral("restore");

    explicit SettingsView(QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("SettingsView"); }
    void created() override;
    bool keepAlive() const override { return true; }

    // The stored "allowvk" flag inverted and stored; the new value. Both switches share it.
    static bool flipAllowVK();

    void allowHandler();
    void pushHandler();

    // The look's file dialog answers the pending request.
    Q_INVOKABLE void fileChosen(const QUrl& file);
    Q_INVOKABLE void dialogCancelled();

    ButtonMD* vkAuth() const { return m_vkAuth; }
    MyCoolButton* myCheckBox() const { return m_myCheckBox; }
    MyCoolButton* pushCheckBox() const { return m_pushCheckBox; }
    ButtonMD* exportCsvBtn() const { return m_exportCsv; }
    ButtonMD* exportJsonBtn() const { return m_exportJson; }
    ButtonMD* backupBtn() const { return m_backup; }
    ButtonMD* restoreBtn() const { return m_restore; }
    QString pendingDialog() const { return m_pending; }
    QString suggestedName() const;
    QString lastMessage() const { return m_message; }
    QUrl documentsFolder() const;

signals:
    void dialogChanged();
    void messageChanged();

private:
    ButtonMD* fileButton(const QString& text, const QString& kind);
    void ask(const QString& kind);
    void report(const QString& message);

    ButtonMD* m_vkAuth;
    MyCoolButton* m_myCheckBox;
    MyCoolButton* m_pushCheckBox;
    ButtonMD* m_exportCsv;
    ButtonMD* m_exportJson;
    ButtonMD* m_backup;
    ButtonMD* m_restore;
    QString m_pending;
    QString m_message;
};
