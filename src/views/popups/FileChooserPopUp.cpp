/*
 * Lets the user walk folders and pick or type a name, then reports one path, or nothing, to the
 * asker. Moving about goes through openFolder(), which refills the list, while accept() and
 * cancel() end in finish(). The callback is emptied out of m_done before it is called, there or in
 * the destructor, so it runs at most once. A pending question about replacing a file is dropped
 * when a folder is opened or the name changes.
 */
#include "FileChooserPopUp.h"

#include "FolderModel.h"
#include "Norvel.h"
#include "views/ui/ButtonMDDialog.h"

#include <QDir>

FileChooserPopUp::FileChooserPopUp(const FileRequest& request, FileChooser::Done done, QObject* parent)
    : PopUp(parent), m_request(request), m_done(std::move(done)),
      m_name(request.save ? request.suggestedName : QString()), m_entries(new FolderModel(this)),
      m_acceptBtn(new ButtonMDDialog(this)), m_cancelBtn(new ButtonMDDialog(this)) {
    m_acceptBtn->setText(request.acceptLabel.isEmpty()
                             ? (request.save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"))
                             : request.acceptLabel);
    m_acceptBtn->clickFunction = [this](std::optional<QString>) { accept(); };
    m_cancelBtn->setText(QStringLiteral("Отмена"));
    m_cancelBtn->clickFunction = [this](std::optional<QString>) { cancel(); };
    // A requested folder that is empty, gone or really a file gives way to the default start
    // folder.
    const QString start = QFileInfo(request.folder).isDir() ? request.folder : FileChooser::startFolder();
    openFolder(start);
}

// Closed some other way (another popup took its place): the asker still hears that nothing was chosen.
FileChooserPopUp::~FileChooserPopUp() {
    // Already empty when finish() has run, so a reported path is not followed by a second answer.
    if (FileChooser::Done d = std::exchange(m_done, {})) d(std::nullopt);
}


bool FileChooserPopUp::canGoUp() const {
    return !QDir(m_folder).isRoot();
}

void FileChooserPopUp::openFolder(const QString& path) {
    m_folder = QDir::cleanPath(QDir(path).absolutePath());
    m_entries->setFolder(m_folder, m_request.patterns);
    m_replaceAsked.clear();
    // An unreadable folder is still entered, with the reason shown; a readable one wipes the
    // previous message.
    setMessage(QFileInfo(m_folder).isReadable() ? QString()
                                                : QStringLiteral("Нет доступа к папке ") +
                                                      QDir::toNativeSeparators(m_folder) + QLatin1Char('.'));
    emit folderChanged();
}

void FileChooserPopUp::up() {
    QDir dir(m_folder);
    // At the root cdUp() fails and the folder shown stays.
    if (dir.cdUp()) openFolder(dir.absolutePath());
}

void FileChooserPopUp::pick(int row) {
    const QFileInfo e = m_entries->entry(row);
    if (e.fileName().isEmpty()) return;
    if (e.isDir())
        openFolder(e.absoluteFilePath());
    else
        setName(e.fileName());
}

void FileChooserPopUp::setName(const QString& name) {
    if (name == m_name) return;
    m_name = name;
    // Another name withdraws the earlier question, so coming back to the first name asks again.
    m_replaceAsked.clear();
    emit nameChanged();
}

void FileChooserPopUp::setMessage(const QString& text) {
    if (text == m_message) return;
    m_message = text;
    emit messageChanged();
}

void FileChooserPopUp::accept() {
    QString typed = m_name.trimmed();
    if (typed.isEmpty())
        return setMessage(m_request.save ? QStringLiteral("Введите имя файла.")
                                         : QStringLiteral("Выберите файл."));
    // "~/a.txt" becomes the home path plus "/a.txt"; a form such as "~name" is left as an ordinary
    // file name.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    // An absolute name stands as it is; any other is read from the folder shown.
    const QString path = QDir::cleanPath(QDir(m_folder).absoluteFilePath(typed));
    const QFileInfo target(path);
    // A folder is opened, not reported, and the name field returns to its starting text.
    if (target.isDir()) {
        openFolder(path);
        setName(m_request.save ? m_request.suggestedName : QString());
        return;
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (!m_request.save) {
        if (!target.exists()) return setMessage(QStringLiteral("Файл не найден: ") + shown);
        return finish(path);
    }
    if (!target.dir().exists())
        return setMessage(QStringLiteral("Нет такой папки: ") +
                          QDir::toNativeSeparators(target.absolutePath()));
    // Remembers the path asked about, not just that a question was put: a second accept of the
    // same path passes, while a different existing file gets its own question.
    if (target.exists() && m_replaceAsked != path) {
        m_replaceAsked = path;
        return setMessage(QStringLiteral("Файл ") + shown + QStringLiteral(" уже есть. Нажмите «") +
                          m_acceptBtn->text() + QStringLiteral("» ещё раз, чтобы заменить его."));
    }
    finish(path);
}

void FileChooserPopUp::cancel() {
    finish(std::nullopt);
}

void FileChooserPopUp::finish(const std::optional<QString>& path) {
    // Emptied before closing: if closing destroys this popup, its destructor would otherwise
    // report that nothing was chosen. From here on the local copy is called, and the popup() check
    // keeps another popup from being closed in its place.
    FileChooser::Done done = std::exchange(m_done, {});
    if (Norvel::Instance() && Norvel::Instance()->popup() == this) Norvel::Instance()->closePopUp();
    if (done) done(path);
}
