/*
 * Runs the settings screen: reminders, theme, diary export, backup and restore. A reminder change
 * reads the stored record, alters its own part and passes the record to storeReminders(). A file
 * button goes through ask(), which notes the kind of file wanted in m_pending and opens a chooser;
 * the answer reaches fileChosen() or dialogCancelled(). The counter m_asked ties an answer to its
 * request, and report() shows how the work ended.
 */
#include "SettingsView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "SkinSettings.h"
#include "model/GameModel.h"
#include "model/Reminders.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "store/DiaryExport.h"
#include "utils/Shared.h"
#include "views/popups/ConfirmPopUp.h"
#include "views/popups/FileChooserPopUp.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/MyCoolButton.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>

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
    // The theme settings are shared and outlive this screen; with this as the receiver, the
    // connection ends when the screen is destroyed.
    connect(SkinSettings::instance(), &SkinSettings::themeChanged, this, &SettingsView::themeChanged);
    m_exportCsv = fileButton(QStringLiteral("Таблица CSV"), CSV);
    m_exportJson = fileButton(QStringLiteral("Файл JSON"), JSON);
    m_backup = fileButton(QStringLiteral("Создать копию"), BACKUP);
    m_restore = fileButton(QStringLiteral("Восстановить"), RESTORE);
    // One read sets both switches; later changes reach them through storeReminders().
    const RemindersVO r = Shared::RemindersSO();
    m_waterReminder = new MyCoolButton(this);
    m_waterReminder->setText(QStringLiteral("Напоминать пить воду"));
    m_waterReminder->setIsCheck(r.water);
    m_waterReminder->callFunction = [this] { waterReminderHandler(); };
    m_mealReminder = new MyCoolButton(this);
    m_mealReminder->setText(QStringLiteral("Напоминать о еде"));
    m_mealReminder->setIsCheck(r.meal);
    m_mealReminder->callFunction = [this] { mealReminderHandler(); };
}

void SettingsView::storeReminders(const RemindersVO& r) {
    Shared::RemindersSO(r);
    // Both switches are set from the record, so they agree with the store whichever handler made
    // the change.
    m_waterReminder->setIsCheck(r.water);
    m_mealReminder->setIsCheck(r.meal);
    // apply() is given no record, so the new one must be stored before this call. With no
    // reminders running, the change is only stored.
    if (Reminders* running = Reminders::current()) running->apply();
    emit remindersChanged();
}

void SettingsView::waterReminderHandler() {
    // Read afresh at each press, so that flipping one field keeps the times and the other switch
    // as stored.
    RemindersVO r = Shared::RemindersSO();
    r.water = !r.water;
    storeReminders(r);
}

void SettingsView::mealReminderHandler() {
    RemindersVO r = Shared::RemindersSO();
    r.meal = !r.meal;
    storeReminders(r);
}

void SettingsView::setWaterTimes(const QString& text) {
    RemindersVO r = Shared::RemindersSO();
    // The parsed list replaces the old one whole. waterTimes() then reads it back from the store,
    // so the look shows what was understood and not what was typed.
    r.waterTimes = Reminders::parseTimes(text);
    storeReminders(r);
}

void SettingsView::setMealTimes(const QString& text) {
    RemindersVO r = Shared::RemindersSO();
    r.mealTimes = Reminders::parseTimes(text);
    storeReminders(r);
}

void SettingsView::setQuietHours(const QString& from, const QString& to) {
    RemindersVO r = Shared::RemindersSO();
    const QList<QTime> f = Reminders::parseTimes(from), t = Reminders::parseTimes(to);
    // An end changes only when its text gives exactly one time. If the first text gives one and
    // the second none, quietFrom changes and quietTo stays; remindersChanged still goes out, so
    // the look can read the kept value again.
    if (f.size() == 1) r.quietFrom = f.first();
    if (t.size() == 1) r.quietTo = t.first();
    storeReminders(r);
}

QString SettingsView::waterTimes() const {
    return Reminders::timesText(Shared::RemindersSO().waterTimes);
}
QString SettingsView::mealTimes() const {
    return Reminders::timesText(Shared::RemindersSO().mealTimes);
}
QString SettingsView::quietFrom() const {
    // The single time is wrapped in a list so that it gets the same text form as the reminder
    // times.
    return Reminders::timesText({Shared::RemindersSO().quietFrom});
}
QString SettingsView::quietTo() const {
    return Reminders::timesText({Shared::RemindersSO().quietTo});
}

void SettingsView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Настройки"));
    Norvel::backCounter = 0;
}

// Returns the stored new value, so the caller can set the switch without reading it again.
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
    // The kind is captured by value, so each button keeps its own.
    b->clickFunction = [this, kind](std::optional<QString>) { ask(kind); };
    return b;
}

void SettingsView::ask(const QString& kind) {
    // Set before the chooser opens, because fileChosen() takes the kind from here and
    // suggestedName() reads it.
    m_pending = kind;
    // The callback keeps this number. If one press gets 5 and the next gets 6, the first answer
    // finds 5 against 6 and is dropped.
    const quint64 asked = ++m_asked;
    emit dialogChanged();
    const QPointer<SettingsView> self(this);
    FileChooser::Done done = [self, asked](const std::optional<QString>& path) {
        // A late answer to a request given up or replaced writes nothing.
        if (!self || asked != self->m_asked) return;
        if (path)
            self->fileChosen(QUrl::fromLocalFile(*path));
        else
            self->dialogCancelled();
    };
    const FileRequest r = request(kind);
    // The platform's own dialog is used where there is one, otherwise the application's popup.
    // Both take the same request and callback, and since only one branch runs, done is moved once.
    if (Platform::files().available())
        Platform::files().choose(r, std::move(done));
    else
        Norvel::Instance()->openPopUp(new FileChooserPopUp(r, std::move(done)));
}

QString SettingsView::suggestedName() const {
    return nameFor(m_pending);
}

QString SettingsView::nameFor(const QString& kind) {
    // The day comes from the scheduler's clock, the one the timers use. Year first makes the files
    // sort by day when sorted by name.
    const QString day = Platform::scheduler().now().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (kind == CSV) return QStringLiteral("norvel-diary-") + day + QStringLiteral(".csv");
    if (kind == JSON) return QStringLiteral("norvel-diary-") + day + QStringLiteral(".json");
    if (kind == BACKUP) return QStringLiteral("norvel-") + day + QStringLiteral(".norvel-backup");
    // Restoring opens a file that already exists, so it has no name to suggest.
    return QString();
}

FileRequest SettingsView::request(const QString& kind) const {
    FileRequest r;
    // Every kind but RESTORE writes a file.
    r.save = kind != RESTORE;
    r.folder = FileChooser::startFolder();
    r.suggestedName = nameFor(kind);
    if (kind == RESTORE) {
        r.title = QStringLiteral("Выберите резервную копию");
        r.acceptLabel = QStringLiteral("Открыть");
    } else {
        r.title = kind == BACKUP ? QStringLiteral("Сохранить резервную копию")
                                 : QStringLiteral("Сохранить дневник");
        r.acceptLabel = QStringLiteral("Сохранить");
    }
    if (kind == CSV) {
        r.filterName = QStringLiteral("Таблица CSV");
        r.patterns = {QStringLiteral("*.csv")};
    } else if (kind == JSON) {
        r.filterName = QStringLiteral("Файл JSON");
        r.patterns = {QStringLiteral("*.json")};
    } else {
        // BACKUP and RESTORE both come here, so the copies that one saves are the files the other
        // lists.
        r.filterName = QStringLiteral("Резервная копия Norvel PRO");
        r.patterns = {QStringLiteral("*.norvel-backup")};
    }
    return r;
}

void SettingsView::dialogCancelled() {
    // With no kind pending, a later fileChosen() does nothing.
    m_pending.clear();
    closeChooser();
    emit dialogChanged();
}

void SettingsView::closeChooser() {
    // Makes the callback of the open request stale. It is raised before the popup closes, so an
    // answer given by the closing itself is dropped too.
    ++m_asked;
    // Answered from elsewhere: our chooser, if it still shows, has nothing left to ask.
    Norvel* app = Norvel::Instance();
    // Another popup may be showing by now; the cast gives null for that one, and for none at all,
    // and leaves it alone.
    if (qobject_cast<FileChooserPopUp*>(app->popup())) app->closePopUp();
}

void SettingsView::fileChosen(const QUrl& file) {
    // Takes the kind and clears it in one step, so a second call finds it empty and returns below
    // without writing.
    const QString kind = std::exchange(m_pending, QString());
    closeChooser();
    emit dialogChanged();
    // An address that is not a local file has no path, so its full text is passed on.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty() || kind.isEmpty()) return;
    if (kind == CSV || kind == JSON) {
        const QList<WeightVO> weights = Shared::WeightLogSO();
        // What an unread store gives is not the diary: asked before the file is made and after the
        // reading, as a backup does.
        if (Shared::readOnly()) return report(Backup::unreadMessage());
        // Read as they are written, so years of diary are never held whole.
        qsizetype count = 0;
        // The count rises while the saver walks the entries, so it is complete only after the save
        // call returns.
        const DiaryExport::EachEntry entries = [&count](const std::function<void(const ProductVO&)>& each) {
            return Shared::eachEntrySO([&](const ProductVO& e) {
                ++count;
                each(e);
            });
        };
        // Both savers return an error text, which is empty on success; Backup::save() below does
        // the same.
        const QString error = kind == CSV ? DiaryExport::saveCsv(path, entries, weights)
                                          : DiaryExport::saveJson(path, entries, weights);
        if (Shared::readOnly()) return report(Backup::unreadMessage());
        report(error.isEmpty() ? QStringLiteral("Дневник сохранён: записей — %1").arg(count) : error);
    } else if (kind == BACKUP) {
        const QString error = Backup::save(path);
        report(error.isEmpty() ? QStringLiteral("Резервная копия сохранена") : error);
    } else if (kind == RESTORE) {
        // The question may be answered after this screen is gone, so the popup holds a guarded
        // pointer and its own copy of the path. Nothing is replaced until the user confirms.
        const QPointer<SettingsView> self(this);
        Norvel::Instance()->openPopUp(new ConfirmPopUp(
            QStringLiteral("Заменить текущие данные данными из копии?"),
            QStringLiteral("Дневник, профиль и свои продукты станут такими, как в файле ") +
                QDir::toNativeSeparators(path) +
                QStringLiteral(". Нынешние данные сохранятся отдельным файлом в папке backups."),
            QStringLiteral("Заменить"), [self, path] {
                if (self) self->restoreFrom(path);
            }));
    }
}

void SettingsView::restoreFrom(const QString& file) {
    const Backup::Result r = Backup::restore(file);
    // After a failed restore, the flags, switch and theme are left as they were and only the
    // message is shown.
    if (r.ok) {
        // Every screen reads its data afresh.
        Settings::needUpdateKkal = true;
        Settings::needUpdateWater = true;
        // This screen stays open and its constructor will not run again, so the switch is set from
        // the restored store here.
        m_myCheckBox->setIsCheck(Shared::AllowVKSO());
        SkinSettings::themeReloaded();
    }
    report(r.message);
}

void SettingsView::report(const QString& message) {
    // Kept as well as shown in the toast, so the look can still read the message after the toast
    // has gone.
    m_message = message;
    emit messageChanged();
    Message::toast(message, true);
}

// The position in this list is the index that chooseTheme() takes and themeIndex() returns, so the
// look must offer the themes in this order.
const QStringList SettingsView::THEMES{SkinSettings::THEME_SYSTEM, SkinSettings::THEME_LIGHT,
                                       SkinSettings::THEME_DARK};

void SettingsView::chooseTheme(int index) {
    // Indexes 0 to 2 are accepted; others, such as -1 for no selection, change nothing.
    if (index >= 0 && index < THEMES.size()) SkinSettings::setTheme(THEMES.at(index));
}

int SettingsView::themeIndex() const {
    // Gives -1 when the current theme is not in the list.
    return int(THEMES.indexOf(SkinSettings::instance()->theme()));
}
