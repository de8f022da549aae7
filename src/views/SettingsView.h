#pragma once
#include "Screen.h"
#include "platform/FileChooser.h"

#include "vo/RemindersVO.h"

#include <QStringList>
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
    // Reminders: two switches, their times of day and the quiet hours, as texts the user edits.
    Q_PROPERTY(MyCoolButton* waterReminderBox READ waterReminderBox CONSTANT FINAL)
    Q_PROPERTY(MyCoolButton* mealReminderBox READ mealReminderBox CONSTANT FINAL)
    Q_PROPERTY(QString waterTimes READ waterTimes NOTIFY remindersChanged FINAL)
    Q_PROPERTY(QString mealTimes READ mealTimes NOTIFY remindersChanged FINAL)
    Q_PROPERTY(QString quietFrom READ quietFrom NOTIFY remindersChanged FINAL)
    Q_PROPERTY(QString quietTo READ quietTo NOTIFY remindersChanged FINAL)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY themeChanged FINAL)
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

    // The file chooser's answer to the pending request. A restore asks first whether the current
    // data may be replaced.
    void fileChosen(const QUrl& file);
    void dialogCancelled();
    void restoreFrom(const QString& file);

    // The colour theme by its place among THEMES; the looks follow at once.
    static const QStringList THEMES;
    Q_INVOKABLE void chooseTheme(int index);
    int themeIndex() const;

    void waterReminderHandler();
    void mealReminderHandler();
    // A text of times ("10:00, 14:30"): what reads as times is kept, the rest dropped.
    Q_INVOKABLE void setWaterTimes(const QString& text);
    Q_INVOKABLE void setMealTimes(const QString& text);
    // A text that is not one time of day leaves that end as it was.
    Q_INVOKABLE void setQuietHours(const QString& from, const QString& to);
    MyCoolButton* waterReminderBox() const { return m_waterReminder; }
    MyCoolButton* mealReminderBox() const { return m_mealReminder; }
    QString waterTimes() const;
    QString mealTimes() const;
    QString quietFrom() const;
    QString quietTo() const;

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
    // What the file chooser is asked for the request of this kind.
    FileRequest request(const QString& kind) const;

signals:
    void dialogChanged();
    void messageChanged();
    void remindersChanged();
    void themeChanged();

private:
    static QString nameFor(const QString& kind);
    void closeChooser();
    ButtonMD* fileButton(const QString& text, const QString& kind);
    void ask(const QString& kind);
    void report(const QString& message);
    void storeReminders(const RemindersVO& r);

    ButtonMD* m_vkAuth;
    MyCoolButton* m_myCheckBox;
    MyCoolButton* m_pushCheckBox;
    ButtonMD* m_exportCsv;
    ButtonMD* m_exportJson;
    ButtonMD* m_backup;
    ButtonMD* m_restore;
    MyCoolButton* m_waterReminder;
    MyCoolButton* m_mealReminder;
    QString m_pending;
    quint64 m_asked = 0; // which request the chooser's answer belongs to
    QString m_message;
};
