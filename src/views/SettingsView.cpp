#include "SettingsView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/GameModel.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "store/DiaryExport.h"
#include "utils/Shared.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QDateTime>
#include <QStandardPaths>

SettingsView::SettingsView(QObject* parent)
    : Screen(parent), m_vkAuth(new ButtonMD(this)), m_myCheckBox(new MyCoolButton(this)),
      m_pushCheckBox(new MyCoolButton(this)) {
    m_vkAuth->setText(GameModel::VK_IS_CONNECTED ? LOG_OUT : LOG_IN);
    m_vkAuth->clickFunction = [](std::optional<QString>) {}; // there is no VK sign-in
    m_myCheckBox->setText(ALLOW_TEXT);
    m_myCheckBox->setIsCheck(Shared::AllowVKSO());
    m_myCheckBox->callFunction = [this] { allowHandler(); };
    m_pushCheckBox->setText(QStringLiteral("Push-уведомления"));
    m_pushCheckBox->setIsCheck(GameModel::PUSH_ENABLED);
    m_pushCheckBox->callFunction = [this] { pushHandler(); };
    m_exportCsv = fileButton(QStringLiteral("Таблица CSV"), CSV);
    m_exportJson = fileButton(QStringLiteral("Файл JSON"), JSON);
    m_backup = fileButton(QStringLiteral("Создать копию"), BACKUP);
    m_restore = fileButton(QStringLiteral("Восстановить"), RESTORE);
}

QObject* SettingsView::vkAuthObject() const {
    return m_vkAuth;
}
QObject* SettingsView::myCheckBoxObject() const {
    return m_myCheckBox;
}
QObject* SettingsView::pushCheckBoxObject() const {
    return m_pushCheckBox;
}
QObject* SettingsView::exportCsvObject() const {
    return m_exportCsv;
}
QObject* SettingsView::exportJsonObject() const {
    return m_exportJson;
}
QObject* SettingsView::backupObject() const {
    return m_backup;
}
QObject* SettingsView::restoreObject() const {
    return m_restore;
}

void SettingsView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Настройки"));
    Norvel::backCounter = 0;
}

bool SettingsView::flipAllowVK() {
    const bool next = !Shared::AllowVKSO();
    Shared::AllowVKSO(next);
    return next;
}

void SettingsView::allowHandler() {
    m_myCheckBox->setIsCheck(flipAllowVK());
    Norvel::Instance()->analytic(QStringLiteral("btn"), QStringLiteral("allow"));
}

void SettingsView::pushHandler() {
    // Push cannot be switched off here; the switch only shows the model's flag.
    m_pushCheckBox->setIsCheck(GameModel::PUSH_ENABLED);
}

ButtonMD* SettingsView::fileButton(const QString& text, const QString& kind) {
    auto* b = new ButtonMD(this);
    b->setText(text);
    b->clickFunction = [this, kind](std::optional<QString>) { ask(kind); };
    return b;
}

void SettingsView::ask(const QString& kind) {
    m_pending = kind;
    emit dialogChanged();
}

QString SettingsView::suggestedName() const {
    const QString day = Platform::scheduler().now().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_pending == CSV) return QStringLiteral("norvel-diary-") + day + QStringLiteral(".csv");
    if (m_pending == JSON) return QStringLiteral("norvel-diary-") + day + QStringLiteral(".json");
    if (m_pending == BACKUP) return QStringLiteral("norvel-") + day + QStringLiteral(".norvel-backup");
    return QString();
}

QUrl SettingsView::documentsFolder() const {
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void SettingsView::dialogCancelled() {
    m_pending.clear();
    emit dialogChanged();
}

void SettingsView::fileChosen(const QUrl& file) {
    const QString kind = std::exchange(m_pending, QString());
    emit dialogChanged();
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty() || kind.isEmpty()) return;
    if (kind == CSV || kind == JSON) {
        const QList<ProductVO> entries = Shared::PFCTaskSO().products;
        // Asked after the reading, as a backup does: what an unread store gives is not the diary.
        if (Shared::readOnly()) return report(Backup::unreadMessage());
        const QString error =
            kind == CSV ? DiaryExport::saveCsv(path, entries) : DiaryExport::saveJson(path, entries);
        report(error.isEmpty() ? QStringLiteral("Дневник сохранён: записей — %1").arg(entries.size())
                               : error);
    } else if (kind == BACKUP) {
        const QString error = Backup::save(path);
        report(error.isEmpty() ? QStringLiteral("Резервная копия сохранена") : error);
    } else if (kind == RESTORE) {
        const Backup::Result r = Backup::restore(path);
        if (r.ok) {
            // Every screen reads its data afresh.
            Settings::needUpdateKkal = true;
            Settings::needUpdateWater = true;
            m_myCheckBox->setIsCheck(Shared::AllowVKSO());
        }
        report(r.message);
    }
}

void SettingsView::report(const QString& message) {
    m_message = message;
    emit messageChanged();
    Message::toast(message, true);
}
